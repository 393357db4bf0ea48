#include "TestRunner.h"

#include "ExportDialogAnswer.h"
#include "output/ExportCommand.h"
#include "output/modOutput.h"
#include "output/ReportRun.h"
#include "platform/desktop/Shell.h"
#include "platform/pages/RecordingPageSurface.h"
#include "SampleReport.h"
#include "ScriptedResponder.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The steps every report shares (set-up by type, the end of a run and its result) and the
// export command of the report windows.
class tst_ReportRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingPageSurface *m_surface = nullptr;
    QList<ShellCall> m_opened;

    void installRecorder()
    {
        SetPageSurfaceFactory([this](PageTarget target, QSizeF previewPage) {
            auto surface = target == PageTarget::Printer
                               ? std::make_unique<RecordingPageSurface>(11200, 16838)
                               : std::make_unique<RecordingPageSurface>(previewPage.width(),
                                                                        previewPage.height());
            m_surface = surface.get();
            return surface;
        });
    }

    // A small report through the run: a title, `rows` lines with a heading on every page.
    static bool WriteReport(ReportRun &run, int rows, bool complete = true)
    {
        if (!run.Begin())
            return run.End();
        clsOutput &out = run.Out();
        auto heading = [&out] {
            out.AddToLine("Station", 20);
            out.OutputLine();
        };
        out.setFontSize(8);
        out.AddToLine("Titel");
        out.OutputLine();
        heading();
        run.StartProgress(rows);
        for (int row = 1; row <= rows && run.Writing(); ++row) {
            run.Progress(row);
            out.AddToLine(SampleStation(row), 20);
            out.OutputLine();
            run.BreakPageIfFull(heading);
        }
        out.ListTrailer();
        out.PageFoot();
        if (complete)
            run.Complete();
        return run.End();
    }

private slots:
    void init()
    {
        installRecorder();
        m_opened.clear();
        SetShellHandler([this](const ShellCall &call) {
            m_opened << call;
            return true;
        });
        Settings().setOpenAfterExport(true);
        Settings().setPathEditor(QString());
        Settings().setPathCSV(QString());
        Settings().setPathBrowser(QString());
        Settings().setPathExport(m_dir.path());
    }
    void cleanup() { SetPageSurfaceFactory(nullptr); }

    void setUpByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("paper");
        QTest::newRow("text") << "1" << 1 << true << "" << 0;
        QTest::newRow("csv") << "5" << 2 << true << "" << 0;
        QTest::newRow("html") << "2" << 2 << true << "Courier New" << 0;
        QTest::newRow("printer portrait") << "3" << 1 << false << "Courier New" << 9;
        QTest::newRow("printer landscape") << "3" << 2 << false << "Courier New" << 9;
        QTest::newRow("preview") << "4" << 1 << false << "Courier New" << 9;
    }
    void setUpByType()
    {
        QFETCH(QString, type);
        QFETCH(int, orientation);
        QFETCH(bool, hasFile);
        QFETCH(QString, font);
        QFETCH(int, paper);
        const QString file = m_dir.filePath("bericht-" + type);
        ReportRun run(type, file);
        QCOMPARE(run.Type(), type.toInt());
        QVERIFY(run.Begin(orientation));
        clsOutput &out = run.Out();
        QCOMPARE(out.OutputType(), type.toInt());
        QCOMPARE(out.OutputFile(), hasFile ? file : QString());
        QCOMPARE(out.FontName(), font);
        QCOMPARE(out.PaperSize(), paper);
        QVERIFY(out.ClearLineAfterOutput());
        if (run.IsPage()) {
            QCOMPARE(out.PaperOrientation(), orientation);
            QCOMPARE(out.MarginLeft(), 1000);
            QCOMPARE(out.MarginRight(), 1000);
            QCOMPARE(out.MarginTop(), 1000);
            QCOMPARE(out.MarginBottom(), 1500);
        } else {
            QCOMPARE(out.PaperOrientation(), 0);
            QCOMPARE(out.MarginBottom(), 0);
        }
        // A file takes its name only when the run completes.
        QVERIFY(!QFile::exists(file));
        if (type == "4")
            WhenModalShown({});
        run.Complete();
        QVERIFY(run.End());
        QCOMPARE(QFile::exists(file), hasFile);
    }

    void resultIsTrueOnlyForACompleteRun()
    {
        const QString file = m_dir.filePath("liste.txt");
        {
            ReportRun run("1", file);
            QVERIFY(WriteReport(run, 3));
            QVERIFY(run.End()); // a second end keeps the result
        }
        QCOMPARE(ReadAll(file), Lines({"Titel", "Station", "Station 1", "Station 2", "Station 3",
                                       "", "********** Ende der Liste  **********"}));
        ReportRun incomplete("1", file);
        QVERIFY(!WriteReport(incomplete, 1, false));
        // A run that ended before any output leaves nothing to end.
        ReportRun early("1", m_dir.filePath("nie.txt"));
        QVERIFY(!early.End());
        QVERIFY(!QFile::exists(m_dir.filePath("nie.txt")));
    }

    void unwritableTargetGivesOneBoxAndFalse()
    {
        // A path below a regular file fails for root too.
        QFile blocker(m_dir.filePath("datei"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        ReportRun run("5", m_dir.filePath("datei/liste.csv"));
        QVERIFY(!WriteReport(run, 2));
        QVERIFY(!run.Writing());
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes().at(0).title, QString("clsOutput - BeginOutput"));
    }

    void pagesBreakWithTheHeadingRepeated()
    {
        ReportRun run("3");
        QVERIFY(WriteReport(run, 120));
        QVERIFY(m_surface);
        const int pages = int(m_surface->records(PageRecord::NewPage).size()) + 1;
        QVERIFY(pages >= 2);
        int headings = 0;
        for (const PageRecord &record : m_surface->records())
            if (record.kind == PageRecord::Text && record.text.trimmed() == "Station")
                ++headings;
        QCOMPARE(headings, pages);
    }

    void formatsMapToTypeCodes_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("type");
        QTest::newRow("text") << "Text" << "1";
        QTest::newRow("csv") << "Text/CSV" << "5";
        QTest::newRow("html") << "Html" << "2";
        QTest::newRow("none") << "" << "";
        QTest::newRow("other case") << "text" << "";
        QTest::newRow("unknown") << "Pdf" << "";
    }
    void formatsMapToTypeCodes()
    {
        QFETCH(QString, format);
        QFETCH(QString, type);
        QCOMPARE(OutputTypeOfFormat(format), type);
    }

    void exportRunsTheReportAndOpensTheFileOnlyAfterTrue_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("reportResult");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<bool>("opened");
        QTest::newRow("text written") << "Text" << true << "1" << true;
        QTest::newRow("csv written") << "Text/CSV" << true << "5" << true;
        QTest::newRow("html written") << "Html" << true << "2" << true;
        QTest::newRow("report failed") << "Text" << false << "1" << false;
        QTest::newRow("no format") << "" << true << "" << false;
    }
    void exportRunsTheReportAndOpensTheFileOnlyAfterTrue()
    {
        QFETCH(QString, format);
        QFETCH(bool, reportResult);
        QFETCH(QString, expectedType);
        QFETCH(bool, opened);
        const QString file = m_dir.filePath("export");
        QStringList calls;
        AnswerExportDialog(format, file);
        const bool result = RunExportCommand(nullptr, "Logbuch - Qso-Liste",
                                             [&](const QString &type, const QString &target) {
                                                 calls << type + "|" + target;
                                                 return reportResult;
                                             });
        QCOMPARE(OutputTitle, QString("Logbuch - Qso-Liste"));
        QCOMPARE(calls, expectedType.isEmpty() ? QStringList()
                                               : QStringList{expectedType + "|" + file});
        QCOMPARE(result, opened);
        QCOMPARE(m_opened.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(m_opened.at(0).kind, ShellCall::Open);
            QCOMPARE(m_opened.at(0).program, file);
        }
    }

    void cancelledExportRunsNothing()
    {
        bool ran = false;
        CancelExportDialog();
        QVERIFY(!RunExportCommand(nullptr, "Frequenzliste", [&](const QString &, const QString &) {
            return ran = true;
        }));
        QVERIFY(!ran);
        QVERIFY(m_opened.isEmpty());
    }

    void optionCaptionsReachTheDialogAndItsAnswersTheReport()
    {
        OutputOption1 = false;
        bool optionSeen = false;
        AnswerExportDialog("Text", m_dir.filePath("alle.txt"), [](QWidget *dialog) {
            auto *first = dialog->findChild<QCheckBox *>("chkOption1");
            QCOMPARE(first->text(), QString("Alle Distrikte ausgeben"));
            QVERIFY(!first->isHidden());
            QVERIFY(dialog->findChild<QCheckBox *>("chkOption2")->isHidden());
            first->setChecked(true);
        });
        QVERIFY(RunExportCommand(
            nullptr, "Dok-Stand nach Frequenz",
            [&](const QString &, const QString &) { return optionSeen = OutputOption1; },
            {"Alle Distrikte ausgeben"}));
        QVERIFY(optionSeen);
        QCOMPARE(OutputOption2Text, QString());
        // Without captions the boxes are hidden again.
        AnswerExportDialog("Text", m_dir.filePath("ohne.txt"), [](QWidget *dialog) {
            QVERIFY(dialog->findChild<QCheckBox *>("chkOption1")->isHidden());
        });
        QVERIFY(RunExportCommand(nullptr, "Frequenzliste",
                                 [](const QString &, const QString &) { return true; }));
    }
};
MURVEX_TEST(tst_ReportRun)
#include "tst_ReportRun.moc"
