#include "TestAccess.h"
#include "TestRunner.h"

#include "output/clsOutput.h"
#include "output/frmPreview.h"
#include "platform/core/Clock.h"
#include "platform/pages/PrinterPageSurface.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFrame.h"
#include "SampleReport.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>

// The preview window: paging, caption, scroll bars; and the pages of a real report, previewed
// and printed to a PDF file. Set MURVEX_PAGE_IMAGES to a folder to keep the pictures.
class tst_frmPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString imagePath(const QString &name) const
    {
        const QString keep = qEnvironmentVariable("MURVEX_PAGE_IMAGES");
        return keep.isEmpty() ? m_dir.filePath(name) : QDir(keep).filePath(name);
    }

    static void addPages(frmPreview &preview, int pages, int width = 11907, int height = 16840)
    {
        preview.SizePage(0, width, height);
        for (int i = 1; i < pages; ++i)
            preview.SizePage(preview.LoadPage(), width, height);
    }
    static void click(frmPreview &preview, const char *button)
    {
        auto *b = preview.findChild<QPushButton *>(button);
        QVERIFY(b);
        b->click();
    }
    static QPoint pagePos(const frmPreview &preview, int page)
    {
        return preview.Page(page)->pos();
    }
    static int visiblePages(const frmPreview &preview)
    {
        int visible = 0;
        for (int i = 0; i < preview.PageCount(); ++i)
            visible += preview.Page(i)->isVisibleTo(const_cast<frmPreview *>(&preview)) ? 1 : 0;
        return visible;
    }
    // Share of pixels in an image that are clearly dark (text and rules).
    static double darkShare(const QImage &image)
    {
        qint64 dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return double(dark) / (double(image.width()) * image.height());
    }

private slots:
    void cleanup() { SetPageSurfaceFactory(nullptr); }

    void layoutOnLoad()
    {
        frmPreview preview;
        QCOMPARE(preview.windowTitle(), QString("Seitenansicht"));
        QCOMPARE(preview.PageCount(), 1);
        QCOMPARE(preview.CurrentPage(), 0);
        auto *frame = preview.findChild<QWidget *>("picFrame");
        auto *vsb = preview.findChild<QScrollBar *>("VSB");
        auto *hsb = preview.findChild<QScrollBar *>("HSB");
        QVERIFY(frame && vsb && hsb);
        QCOMPARE(frame->pos(), QPoint(0, 0));
        QCOMPARE(frame->width() + vsb->width(), preview.width());
        QCOMPARE(vsb->x(), frame->width());
        QCOMPARE(hsb->y(), frame->height());
        QVERIFY(qAbs(preview.height() - frame->height() - Twips(800)) <= 1);
        for (QScrollBar *bar : {vsb, hsb}) {
            QCOMPARE(bar->minimum(), 1);
            QCOMPARE(bar->maximum(), 3);
            QCOMPARE(bar->value(), 1);
        }
        const auto *btnFirst = preview.findChild<QPushButton *>("btnFirst");
        QCOMPARE(btnFirst->text(), QString("&Erste Seite"));
        QCOMPARE(btnFirst->y(), frame->height() + Twips(330));
        QCOMPARE(preview.findChild<QPushButton *>("btnLast")->text(), QString("&Letze Seite"));
        QVERIFY(preview.findChild<QPushButton *>("btnClose")->isDefault());
        QCOMPARE(pagePos(preview, 0), QPoint(Twips(400), Twips(400)));
    }

    // The window with its frame and title bar fits the screen but for 100 twips on each side;
    // the frame is that of the program's other windows (here a title bar of 23 pixels).
    void outerSizeFitsTheScreen()
    {
        SetFrameMarginsProvider([](const QWidget *window) {
            return window->isVisible() ? QMargins(4, 23, 4, 4) : QMargins();
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmPreview preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = FrameSize(&preview);
        QVERIFY2(qAbs(outer.width() - (screen.width() - Twips(200))) <= 1,
                 qPrintable(QString::number(outer.width())));
        QVERIFY2(qAbs(outer.height() - (screen.height() - Twips(200))) <= 1,
                 qPrintable(QString::number(outer.height())));
        QTRY_COMPARE(FramePosition(&preview), QPoint(Twips(100), Twips(100)));
        // The buttons stand inside the screen.
        auto *btnClose = preview.findChild<QPushButton *>("btnClose");
        const QPoint bottom = btnClose->mapToGlobal(QPoint(0, btnClose->height()));
        QVERIFY(bottom.y() <= screen.bottom());
    }

    void singlePageButtonsDoNothing()
    {
        frmPreview preview;
        addPages(preview, 1);
        preview.ShowPageCaption();
        QCOMPARE(preview.windowTitle(), QString("Seitenansicht - Seite 1 von 1 Seiten"));
        preview.setWindowTitle("unverändert");
        for (const char *button : {"btnFirst", "btnPreviuos", "btnNext", "btnLast"})
            click(preview, button);
        QCOMPARE(preview.CurrentPage(), 0);
        QCOMPARE(preview.windowTitle(), QString("unverändert"));
    }

    void paging_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("page");
        QTest::newRow("next") << QStringList{"btnNext"} << 1;
        QTest::newRow("last") << QStringList{"btnLast"} << 3;
        QTest::newRow("last then previous") << QStringList{"btnLast", "btnPreviuos"} << 2;
        QTest::newRow("last then next stays") << QStringList{"btnLast", "btnNext"} << 3;
        QTest::newRow("next next first") << QStringList{"btnNext", "btnNext", "btnFirst"} << 0;
        QTest::newRow("previous on first") << QStringList{"btnPreviuos"} << 0;
    }
    void paging()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, page);
        frmPreview preview;
        addPages(preview, 4);
        for (const QString &button : clicks)
            click(preview, qPrintable(button));
        QCOMPARE(preview.CurrentPage(), page);
        QCOMPARE(visiblePages(preview), 1);
        QVERIFY(preview.Page(page)->isVisibleTo(&preview));
        if (page != 0 || clicks.size() > 1)
            QCOMPARE(preview.windowTitle(),
                     QString("Seitenansicht - Seite %1 von 4 Seiten").arg(page + 1));
    }

    void scrollBarsPlaceThePage_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("where");
        QTest::newRow("1: 400 from the start") << 1 << "start";
        QTest::newRow("2: centred") << 2 << "centre";
        QTest::newRow("3: 400 from the end") << 3 << "end";
    }
    void scrollBarsPlaceThePage()
    {
        QFETCH(int, value);
        QFETCH(QString, where);
        for (const QSize page : {QSize(11907, 16840), QSize(3000, 2000)}) { // larger and smaller
            frmPreview preview;
            addPages(preview, 1, page.width(), page.height());
            auto *frame = preview.findChild<QWidget *>("picFrame");
            const int frameW = frame->property("widthTwips").toInt();
            const int frameH = frame->property("heightTwips").toInt();
            auto *hsb = preview.findChild<QScrollBar *>("HSB");
            auto *vsb = preview.findChild<QScrollBar *>("VSB");
            hsb->setValue(value == 1 ? 2 : 1); // move away first so every value is a change
            vsb->setValue(value == 1 ? 2 : 1);
            hsb->setValue(value);
            vsb->setValue(value);
            QPoint expected;
            if (where == "start")
                expected = QPoint(400, 400);
            else if (where == "centre")
                expected = QPoint(frameW / 2 - page.width() / 2, frameH / 2 - page.height() / 2);
            else
                expected = QPoint(frameW - 400 - page.width(), frameH - 400 - page.height());
            QCOMPARE(pagePos(preview, 0), QPoint(Twips(expected.x()), Twips(expected.y())));
        }
    }

    // The place scrolled to stays when the user pages on.
    void nextPageKeepsScrolledPlace()
    {
        frmPreview preview;
        addPages(preview, 2);
        preview.findChild<QScrollBar *>("HSB")->setValue(3);
        preview.findChild<QScrollBar *>("VSB")->setValue(3);
        const QPoint scrolled = pagePos(preview, 0);
        click(preview, "btnNext");
        QCOMPARE(pagePos(preview, 1), scrolled);
        QCOMPARE(preview.findChild<QScrollBar *>("HSB")->value(), 3);
        QCOMPARE(preview.findChild<QScrollBar *>("VSB")->value(), 3);
    }

    // A previewed report on real preview pages: the window shows the first page, pages on, and
    // the pictures hold the drawing.
    void previewedReport()
    {
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
        int pages = 0;
        QString caption;
        QImage firstPage;
        QImage lastPage;
        WhenModalShown([&](QWidget *window) {
            auto *preview = qobject_cast<frmPreview *>(window);
            QVERIFY(preview);
            pages = preview->PageCount();
            caption = preview->windowTitle();
            window->grab().save(imagePath("frmPreview.png"));
            firstPage = preview->Page(0)->grab().toImage();
            click(*preview, "btnLast");
            lastPage = preview->Page(pages - 1)->grab().toImage();
        });
        clsOutput out;
        out.setOutputType(OutputPreview);
        out.setPaperOrientation(1);
        out.setPaperSize(9);
        out.setMarginLeft(1000);
        out.setMarginRight(1000);
        out.setMarginTop(1000);
        out.setMarginBottom(1500);
        out.setFontName("Courier New");
        RunSampleReport(out, 130);
        SetClockOverride(std::nullopt);
        QVERIFY(pages >= 2);
        QCOMPARE(caption, QString("Seitenansicht - Seite 1 von %1 Seiten").arg(pages));
        QCOMPARE(firstPage.size(), QSize(Twips(11907), Twips(16840)));
        firstPage.save(imagePath("preview-page1.png"));
        lastPage.save(imagePath("preview-last.png"));
        // Text covers a few per cent of a full page; a blank page has none.
        QVERIFY2(darkShare(firstPage) > 0.01, qPrintable(QString::number(darkShare(firstPage))));
        QVERIFY(darkShare(lastPage) > 0.001);
        QVERIFY(darkShare(firstPage) > darkShare(lastPage));
    }

    // The same report through the printer, set up to write a PDF file.
    void printedReport()
    {
        const QString pdf = imagePath("report.pdf");
        SetPageSurfaceFactory([&](PageTarget, QSizeF) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return std::make_unique<PrinterPageSurface>(std::move(printer));
        });
        clsOutput out;
        out.setOutputType(OutputPrinter);
        out.setPaperOrientation(1);
        out.setPaperSize(9);
        out.setMarginLeft(1000);
        out.setMarginRight(1000);
        out.setMarginTop(1000);
        out.setMarginBottom(1500);
        out.setFontName("Courier New");
        out.setBackground(false);
        RunSampleReport(out, 130);
        QVERIFY(!out.Failed());
        const QByteArray bytes = ReadAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                     + bytes.count("/Type /Page>")),
                 clsOutputProbe::Surface(out)->page());
        QVERIFY(bytes.contains("LiberationMono"));
    }

    // Rules, grey bars and centred lines through the printer.
    void printedRulesAndBars()
    {
        const QString pdf = imagePath("rules.pdf");
        SetPageSurfaceFactory([&](PageTarget, QSizeF) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return std::make_unique<PrinterPageSurface>(std::move(printer));
        });
        clsOutput out;
        out.setOutputType(OutputPrinter);
        out.setPaperOrientation(2);
        out.setPaperSize(9);
        out.setMarginLeft(1000);
        out.setMarginRight(1000);
        out.setMarginTop(1000);
        out.setMarginBottom(1500);
        out.setFontName("Courier New");
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        out.setFontSize(14);
        out.setFontBold(true);
        out.setCenterLine(true);
        out.AddToLine("DOK-Status");
        out.OutputLine();
        out.setCenterLine(false);
        out.setFontSize(8);
        out.PrintLine();
        for (int row = 1; row <= 6; ++row) {
            out.setBackground(row % 2 == 0);
            out.setFontBold(false);
            out.AddToLine(QString("Distrikt %1").arg(QChar('A' + row)), 20);
            out.AddToLine(QString::number(row * 7), 6, AlignRight);
            out.OutputLine();
        }
        out.setBackground(false);
        out.PrintLine();
        out.ListTrailer();
        out.setFootCity("Bonn");
        out.PageFoot();
        out.EndOutput();
        QVERIFY(!out.Failed());
        QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    }
};
MURVEX_TEST(tst_frmPreview)
#include "tst_frmPreview.moc"
