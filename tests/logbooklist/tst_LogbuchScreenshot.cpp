#include "CaptionsFit.h"
#include "LogbookListKit.h"
#include "TestRunner.h"

#include "../output/SampleReport.h"
#include "platform/pages/PrinterPageSurface.h"

#include <QLabel>
#include <QPrinter>
#include <QTabBar>

// Every page of the logbook list with the program's window font: each caption fits its
// control, and each control in a frame stands inside it. With MURVEX_SCREENSHOT set to a file name, each page is also saved as a picture
// ("name-1.png" ... "name-4.png"), and a report of the list as a preview page
// ("name-preview.png") and as a printout into a PDF file ("name-print.pdf").
class tst_LogbuchScreenshot : public QObject {
    Q_OBJECT
private slots:
    void everyPageFitsItsCaptions()
    {
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        auto *tabs = kit.get<QTabBar>("TabStrip");
        const QByteArray target = qgetenv("MURVEX_SCREENSHOT");
        for (int page = 0; page < 4; ++page) {
            tabs->setCurrentIndex(page);
            VerifyCaptionsFit(kit.window);
            for (QAbstractButton *button : kit.window->findChildren<QAbstractButton *>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                QVERIFY2(button->sizeHint().width() <= button->width() + 1,
                         qPrintable(button->text() + " is cut off"));
            }
            QVERIFY(tabs->tabRect(3).right() < tabs->width());
            if (!target.isEmpty()) {
                QTest::qWait(300);
                kit.window->grab().save(QString::fromLocal8Bit(target) + QStringLiteral("-%1.png").arg(page + 1));
            }
        }
    }

    void reportAsPreviewAndPrintout()
    {
        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (target.isEmpty())
            QSKIP("pictures only on request (MURVEX_SCREENSHOT)");
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({0, 2, 3, 4, 5, 8, 11});
        kit.text("txtBerichtstitel")->setText("Logbuch 2020");
        kit.click("optOneDate");
        kit.click("chkDatumBis");
        kit.text("txtDatumVon")->setText("01.01.2020");
        kit.text("txtDatumBis")->setText("31.12.2021");
        WhenModalShown([target](QWidget *preview) {
            QTest::qWait(300);
            preview->grab().save(target + "-preview.png");
        });
        kit.click("btnPreview");

        SetPageSurfaceFactory([target](PageTarget, QSizeF) -> std::unique_ptr<PageSurface> {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(target + "-print.pdf");
            return std::make_unique<PrinterPageSurface>(std::move(printer));
        });
        kit.click("btnPrint");
        SetPageSurfaceFactory(nullptr);
        QVERIFY(QFile::exists(target + "-print.pdf"));
    }
};
MURVEX_TEST(tst_LogbuchScreenshot)
#include "tst_LogbuchScreenshot.moc"
