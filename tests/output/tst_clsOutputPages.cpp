#include "TestAccess.h"
#include "TestRunner.h"

#include "output/clsOutput.h"
#include "output/frmPreview.h"
#include "platform/core/Clock.h"
#include "platform/pages/RecordingPageSurface.h"
#include "SampleReport.h"
#include "ScriptedResponder.h"

#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>

// Printed and previewed pages, through the recording surface: where lines, rules, bars, the
// foot and the trailer land, when a page is full, and how a report breaks its pages.
// Recorder metrics: size 8 is 184 twips a line and 96 twips a character; size 6 is 138 and 72.
class tst_clsOutputPages : public QObject {
    Q_OBJECT

    // The printer the recorder stands in for: an A4 sheet with a printable width of 11200.
    static constexpr double kPrinterWidth = 11200;
    static constexpr double kPrinterHeight = 16838;

    RecordingPageSurface *m_surface = nullptr;
    QSizeF m_previewSize;
    bool m_failPrinter = false;

    void installRecorder()
    {
        SetPageSurfaceFactory([this](PageTarget target, QSizeF previewPage) {
            std::unique_ptr<RecordingPageSurface> surface;
            if (target == PageTarget::Printer) {
                surface = std::make_unique<RecordingPageSurface>(kPrinterWidth, kPrinterHeight);
            } else {
                m_previewSize = previewPage;
                surface = std::make_unique<RecordingPageSurface>(previewPage.width(),
                                                                 previewPage.height());
            }
            surface->setFailOnBegin(m_failPrinter);
            m_surface = surface.get();
            return surface;
        });
    }

    // The page set-up every report of the program uses.
    static void reportSetup(clsOutput &out, int type, int orientation = 1)
    {
        out.setOutputType(type);
        out.setPaperOrientation(orientation);
        out.setPaperSize(9);
        out.setMarginLeft(1000);
        out.setMarginRight(1000);
        out.setMarginTop(1000);
        out.setMarginBottom(1500);
        out.setFontName("Courier New");
        out.setFontSize(8);
    }

    static QList<PageRecord> textsOnPage(const RecordingPageSurface &s, int page)
    {
        QList<PageRecord> found;
        for (const PageRecord &r : s.records(PageRecord::Text))
            if (r.page == page)
                found << r;
        return found;
    }

private slots:
    void init()
    {
        m_surface = nullptr;
        m_failPrinter = false;
        installRecorder();
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
    }
    void cleanup()
    {
        SetPageSurfaceFactory(nullptr);
        SetClockOverride(std::nullopt);
    }

    void previewPageSize_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("page");
        QTest::newRow("A4 portrait") << 9 << 1 << QSize(11907, 16840);
        QTest::newRow("A4 landscape") << 9 << 2 << QSize(17820, 13755);
        QTest::newRow("Letter portrait") << 1 << 1 << QSize(12240, 15840);
        QTest::newRow("Letter landscape") << 1 << 2 << QSize(15840, 12240);
        QTest::newRow("Legal portrait") << 5 << 1 << QSize(12240, 20160);
        QTest::newRow("A3 portrait") << 8 << 1 << QSize(16838, 23811);
        QTest::newRow("A5 landscape") << 11 << 2 << QSize(11906, 8391);
        QTest::newRow("unknown paper") << 3 << 1 << QSize(0, 0);
        QTest::newRow("no orientation") << 9 << 0 << QSize(0, 0);
    }
    void previewPageSize()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QSize, page);
        clsOutput out;
        reportSetup(out, OutputPreview, orientation);
        out.setPaperSize(paper);
        out.BeginOutput();
        QCOMPARE(QSize(clsOutputProbe::PageWidth(out), clsOutputProbe::PageHeight(out)), page);
        QCOMPARE(m_previewSize, QSizeF(page));
        QCOMPARE(m_surface->currentY(), 1000.0);
    }

    // The page counts as full after the first line that ends below the limit; a line that ends
    // exactly at the limit does not fill it.
    void pageFullAfterLimit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("marginTop");
        QTest::addColumn<int>("linesUntilFull");
        // limit 16840 - 2100 = 14740: 1000 + 184 * 75 = 14800 is the first end below it
        QTest::newRow("preview portrait") << int(OutputPreview) << 1 << 1000 << 75;
        // limit 13755 - 2100 = 11655: 1000 + 184 * 58 = 11672
        QTest::newRow("preview landscape") << int(OutputPreview) << 2 << 1000 << 58;
        // limit 16838 - 2100 = 14738: 1000 + 184 * 75 = 14800
        QTest::newRow("printer") << int(OutputPrinter) << 1 << 1000 << 75;
        // 12900 + 184 * 10 = 14740 ends exactly at the limit: the eleventh line fills the page
        QTest::newRow("exactly at the limit") << int(OutputPreview) << 1 << 12900 << 11;
    }
    void pageFullAfterLimit()
    {
        QFETCH(int, type);
        QFETCH(int, orientation);
        QFETCH(int, marginTop);
        QFETCH(int, linesUntilFull);
        clsOutput out;
        reportSetup(out, type, orientation);
        out.setMarginTop(marginTop);
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        int lines = 0;
        while (!out.PageFull() && lines < 500) {
            out.AddToLine(QString("Zeile %1").arg(lines + 1));
            out.OutputLine();
            ++lines;
        }
        QCOMPARE(lines, linesUntilFull);
        // The line that crossed the limit stays on its page.
        QCOMPARE(m_surface->records(PageRecord::Text).last().page, 1);
        out.NewPage();
        QVERIFY(!out.PageFull());
        QCOMPARE(m_surface->currentY(), double(marginTop));
        QCOMPARE(m_surface->page(), 2);
    }

    void printerSetUp()
    {
        clsOutput out;
        reportSetup(out, OutputPrinter, 2);
        out.BeginOutput();
        QCOMPARE(m_surface->orientation(), 2);
        QCOMPARE(m_surface->paperSize(), 9);
        QVERIFY(m_surface->begun());
        QCOMPARE(m_surface->currentY(), 1000.0);
        out.EndOutput();
        QVERIFY(m_surface->ended());
    }

    // A printer that refuses the orientation: one box, and the first page starts at the top.
    void refusedOrientation()
    {
        ScriptedResponder responder;
        responder.queue(1);
        clsOutput out;
        reportSetup(out, OutputPrinter, 3);
        out.BeginOutput();
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOutput - BeginOutput"));
        QCOMPARE(responder.boxes()[0].text, QString("380, Ungültiger Eigenschaftswert"));
        out.AddToLine("erste Zeile");
        out.OutputLine();
        QCOMPARE(m_surface->records(PageRecord::Text).first().y, 0.0);
        QVERIFY(!out.Failed());
    }

    // Without a printer the run reports once and then stays silent.
    void missingPrinterReportedOnce()
    {
        m_failPrinter = true;
        ScriptedResponder responder;
        responder.queue(1);
        clsOutput out;
        reportSetup(out, OutputPrinter);
        RunSampleReport(out, 100);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOutput - BeginOutput"));
        QVERIFY(responder.boxes()[0].text.startsWith("482, "));
        QVERIFY(out.Failed());
        QVERIFY(m_surface->records().isEmpty());
    }

    // The default printer where none is installed (as on a build machine): one box, nothing
    // else of the run.
    void noInstalledPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here");
        SetPageSurfaceFactory(nullptr);
        ScriptedResponder responder;
        responder.queue(1);
        clsOutput out;
        reportSetup(out, OutputPrinter);
        RunSampleReport(out, 100);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 QString("482, Druckerfehler: Es ist kein Drucker eingerichtet."));
        QVERIFY(out.Failed());
    }

    void lineFontAndPosition()
    {
        clsOutput out;
        reportSetup(out, OutputPrinter);
        out.BeginOutput();
        out.setFontSize(14);
        out.setFontBold(true);
        out.AddToLine("Titel");
        out.OutputLine();
        out.ClearLine();
        out.setFontSize(8);
        out.setFontBold(false);
        out.OutputLine(); // an empty line only moves down
        out.AddToLine("Text");
        out.OutputLine();
        const auto texts = m_surface->records(PageRecord::Text);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0].text, QString("Titel"));
        QCOMPARE(texts[0].x, 1000.0);
        QCOMPARE(texts[0].y, 1000.0);
        QCOMPARE(texts[0].fontName, QString("Courier New"));
        QCOMPARE(texts[0].fontSize, 14.0);
        QVERIFY(texts[0].fontBold);
        QCOMPARE(texts[1].text, QString("Text"));
        QCOMPARE(texts[1].y, 1000.0 + 14 * 23 + 8 * 23);
        QVERIFY(!texts[1].fontBold);
    }

    void centerLine()
    {
        clsOutput out;
        reportSetup(out, OutputPreview);
        out.setCenterLine(true);
        out.BeginOutput();
        out.AddToLine("Mitte"); // 5 * 96 = 480 twips wide
        out.OutputLine();
        QCOMPARE(m_surface->records(PageRecord::Text).first().x, (11907 - 480) / 2.0);
    }

    void backgroundBar_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("right");
        QTest::newRow("printer") << int(OutputPrinter) << kPrinterWidth - 1000;
        QTest::newRow("preview") << int(OutputPreview) << 11907.0 - 1000;
    }
    void backgroundBar()
    {
        QFETCH(int, type);
        QFETCH(double, right);
        clsOutput out;
        reportSetup(out, type);
        out.setBackground(true);
        out.BeginOutput();
        out.AddToLine("Zeile");
        out.OutputLine();
        const auto &records = m_surface->records();
        QCOMPARE(records.size(), 2);
        const PageRecord &bar = records[0];
        QCOMPARE(bar.kind, PageRecord::Box);
        QCOMPARE(QRectF(QPointF(bar.x, bar.y), QPointF(bar.x2, bar.y2)),
                 QRectF(QPointF(1000, 1000), QPointF(right, 1000 + 184)));
        QCOMPARE(bar.fillColor, QColor(196, 196, 196));
        QCOMPARE(bar.color, QColor(196, 196, 196));
        const PageRecord &text = records[1];
        QCOMPARE(text.kind, PageRecord::Text);
        QCOMPARE(text.y, 1000.0);
        QCOMPARE(text.color, QColor(Qt::black));
    }

    void printLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("right");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("nextTextY");
        QTest::newRow("printer") << int(OutputPrinter) << kPrinterWidth - 1000 << 5 << 1184.0 + 10;
        QTest::newRow("preview") << int(OutputPreview) << 11907.0 - 1000 << 1 << 1184.0;
    }
    void printLine()
    {
        QFETCH(int, type);
        QFETCH(double, right);
        QFETCH(int, width);
        QFETCH(double, nextTextY);
        clsOutput out;
        reportSetup(out, type);
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        out.AddToLine("Kopf");
        out.OutputLine();
        out.PrintLine();
        out.AddToLine("Daten");
        out.OutputLine();
        const auto lines = m_surface->records(PageRecord::Line);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].x, 1000.0);
        QCOMPARE(lines[0].y, 1184.0);
        QCOMPARE(lines[0].x2, right);
        QCOMPARE(lines[0].y2, 1184.0);
        QCOMPARE(lines[0].drawWidth, width);
        QCOMPARE(m_surface->records(PageRecord::Text).last().y, nextTextY);
        QCOMPARE(m_surface->records(PageRecord::Text).last().x, 1000.0);
    }

    void pageFoot_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QStringList>("lines");
        const QString date = "14.12.2026 / 09:05:07";
        QTest::newRow("reports") << "" << "" << "" << QStringList{date, "Seite 1"};
        QTest::newRow("city") << "" << "" << "Bonn"
                              << QStringList{"Bonn, den " + date, "Seite 1"};
        QTest::newRow("all texts") << "Vertraulich" << "DE0XQZ" << "Bonn"
                                   << QStringList{"Vertraulich", "DE0XQZ", "Bonn, den " + date,
                                                  "Seite 1"};
    }
    void pageFoot()
    {
        QFETCH(QString, note);
        QFETCH(QString, author);
        QFETCH(QString, city);
        QFETCH(QStringList, lines);
        clsOutput out;
        reportSetup(out, OutputPreview);
        out.setFootNote(note);
        out.setFootAuthor(author);
        out.setFootCity(city);
        out.BeginOutput();
        out.PageFoot();
        const auto texts = m_surface->records(PageRecord::Text);
        QCOMPARE(texts.size(), lines.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(texts[i].text, lines[i]);
            QCOMPARE(texts[i].y, 15340.0 + i * 6 * 23); // 16840 - 1500, one 6-point line each
            QCOMPARE(texts[i].fontSize, 6.0);
            QVERIFY(texts[i].fontBold);
            QCOMPARE(texts[i].fontName, QString("Courier New"));
            const double width = lines[i].size() * 6 * 12;
            const bool centred = !note.isEmpty() && i == 0;
            QCOMPARE(texts[i].x, centred ? (11907 - width) / 2 : 11907 - 1000 - width);
        }
    }

    void footPageNumbers()
    {
        clsOutput out;
        reportSetup(out, OutputPreview);
        out.BeginOutput();
        for (int page = 1; page <= 3; ++page) {
            out.PageFoot();
            if (page < 3)
                out.NewPage();
        }
        QStringList numbers;
        for (const PageRecord &r : m_surface->records(PageRecord::Text))
            if (r.text.startsWith("Seite "))
                numbers << QString("%1:%2").arg(r.page).arg(r.text);
        QCOMPARE(numbers, (QStringList{"1:Seite 1", "2:Seite 2", "3:Seite 3"}));
    }

    void listTrailerOnPage()
    {
        clsOutput out;
        reportSetup(out, OutputPrinter);
        out.BeginOutput();
        out.PageFoot(); // leaves size 6 bold behind
        out.setFontSize(8);
        out.setFontBold(false);
        const double y = m_surface->currentY();
        out.ListTrailer();
        const PageRecord trailer = m_surface->records(PageRecord::Text).last();
        QCOMPARE(trailer.text, QString("********** Ende der Liste  **********"));
        QCOMPARE(trailer.fontSize, 8.0);
        QVERIFY(!trailer.fontBold);
        QCOMPARE(trailer.y, y + 184); // after one empty line
        QCOMPARE(trailer.x, (kPrinterWidth - 37 * 96) / 2);
    }

    // A long report breaks its pages, writes the foot on each and repeats the column headings
    // at the top of every new page.
    void reportBreaksPages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("orientation");
        QTest::newRow("preview portrait") << int(OutputPreview) << 1;
        QTest::newRow("preview landscape") << int(OutputPreview) << 2;
        QTest::newRow("printer") << int(OutputPrinter) << 1;
    }
    void reportBreaksPages()
    {
        QFETCH(int, type);
        QFETCH(int, orientation);
        const int rows = 200;
        int pagesInWindow = 0;
        QString caption;
        if (type == OutputPreview)
            WhenModalShown([&](QWidget *window) {
                auto *preview = qobject_cast<frmPreview *>(window);
                QVERIFY(preview);
                pagesInWindow = preview->PageCount();
                caption = preview->windowTitle();
            });
        clsOutput out;
        reportSetup(out, type, orientation);
        RunSampleReport(out, rows);
        const RecordingPageSurface &s = *m_surface;
        const int pages = s.page();
        QVERIFY(pages >= 3);
        QCOMPARE(s.records(PageRecord::NewPage).size(), pages - 1);
        QVERIFY(s.ended());
        const double height = type == OutputPrinter ? kPrinterHeight : clsOutputProbe::PageHeight(out);
        const double limit = height - 2100;
        int dataRows = 0;
        for (int page = 1; page <= pages; ++page) {
            const auto texts = textsOnPage(s, page);
            QVERIFY(!texts.isEmpty());
            // The heading row comes first on every page but the first, at the top margin.
            const int heading = page == 1 ? 2 : 0;
            QCOMPARE(texts[heading].text.trimmed().left(8), QString("Frequenz"));
            QVERIFY(texts[heading].fontBold);
            if (page > 1)
                QCOMPARE(texts[heading].y, 1000.0);
            // The foot: date line and page number at the bottom margin.
            const auto foot = texts.mid(texts.size() - 2);
            QCOMPARE(foot[0].y, height - 1500);
            QCOMPARE(foot[1].text, QString("Seite %1").arg(page));
            // Nothing above the foot starts below the page limit.
            for (const PageRecord &t : texts.mid(0, texts.size() - 2)) {
                QVERIFY2(t.y <= limit, qPrintable(t.text));
                if (t.text.contains(QRegularExpression("Station \\d")))
                    ++dataRows;
            }
        }
        QCOMPARE(dataRows, rows);
        const auto last = textsOnPage(s, pages);
        QCOMPARE(last[last.size() - 3].text, QString("********** Ende der Liste  **********"));
        QCOMPARE(last[last.size() - 4].text, QString("200 Stationen gefunden"));
        if (type == OutputPreview) {
            QCOMPARE(pagesInWindow, pages);
            QCOMPARE(caption, QString("Seitenansicht - Seite 1 von %1 Seiten").arg(pages));
        }
    }
};
MURVEX_TEST(tst_clsOutputPages)
#include "tst_clsOutputPages.moc"
