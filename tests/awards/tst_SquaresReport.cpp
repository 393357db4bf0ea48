#include "EngineErrors.h"
#include "TestRunner.h"

#include "../mainwindow/MainWindowKit.h"
#include "awards/frmGSQA.h"
#include "awards/SquaresReport.h"
#include "AwardsFixture.h"
#include "ExportDialogAnswer.h"
#include "output/modOutput.h"
#include "platform/desktop/Shell.h"
#include "platform/widgets/ProgressBar.h"
#include "ReportChecks.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportChecks;

// The German Squares Award report: its files against stored copies, its pages on the
// recorder, its end after an error, and the export command of the window.
class tst_SquaresReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A logbook with what the report has to show: a duplicate, an off-grid square, a locator
    // under four characters, Null fields, a value too long for its column, and QSOs that are
    // not listed (foreign call, no locator).
    static void fill(const AwardsFixture &f)
    {
        f.qso({{"CallRuft", "DL1AAA"}, {"Locator", "JO62AB"}, {"Datum", "01.02.2003"},
               {"Zeit", "09:05:00"}, {"QslVia", "DL9MGR"}, {"Rapport", "57"}});
        f.qso({{"CallRuft", "DL1AAA"}, {"Locator", "JO62AB"}, {"Datum", "01.02.2003"},
               {"Zeit", "09:05:00"}, {"QslVia", "DL9MGR"}, {"Rapport", "57"}});
        f.qso({{"CallRuft", "DK2BBB"}, {"Locator", "JO62XY"}, {"Datum", "31.12.2002"},
               {"Frequenz", "14 MHz"}});
        f.qso({{"CallRuft", "DJ3CCC"}, {"Locator", "JO01AA"}, {"Datum", "05.05.2003"},
               {"Betriebsart", "CW"}});
        f.qso({{"CallRuft", "DL4DDD"}, {"Locator", "JO6"}, {"Datum", "06.06.2003"}});
        f.qso({{"CallRuft", "DL5EEE"}, {"Locator", "JN58TD"}, {"Datum", DbValue()},
               {"Zeit", DbValue()}, {"QslVia", DbValue()}, {"Rapport", DbValue()},
               {"CallVerkehrtMit", DbValue()}, {"Frequenz", DbValue()}});
        f.qso({{"CallRuft", "DL6FFFFFFFFFFFFFFF"}, {"Locator", "JN58TDXX12"},
               {"Datum", "07.07.2003"}, {"QslVia", "VERYLONGMANAGER123"}});
        f.qso({{"CallRuft", "OE1ABC"}, {"Locator", "JN78AA"}});
        f.qso({{"CallRuft", "DL7GGG"}, {"Locator", ""}});
        f.qso({{"CallRuft", "DL8HHH"}, {"Locator", DbValue()}});
    }

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("golden");
        QTest::newRow("text") << "1" << false << "squares.txt";
        QTest::newRow("text, filtered") << "1" << true << "squares-filtered.txt";
        QTest::newRow("csv") << "5" << false << "squares.csv";
        QTest::newRow("html") << "2" << false << "squares.htm";
        QTest::newRow("html, filtered") << "2" << true << "squares-filtered.htm";
    }
    void files()
    {
        QFETCH(QString, type);
        QFETCH(bool, filtered);
        QFETCH(QString, golden);
        AwardsFixture f;
        fill(f);
        const AwardFilters filters =
            filtered ? AwardFilters{"2003", "7 MHz", "SSB"} : AwardFilters{};
        const QString file = m_dir.filePath(golden);
        QVERIFY(SquaresReport::Output(type, file, filters, Settings().PathDB()));
        CompareWithGolden(file, golden);
    }

    // On pages every line stays above the foot; a break inside a block repeats only the
    // column-heading block.
    void pages()
    {
        AwardsFixture f;
        for (int i = 0; i < 90; ++i)
            f.qso({{"CallRuft", QString("DL%1ABC").arg(i, 2, 10, QChar('0'))},
                   {"Locator", i < 70 ? "JO62AB" : "JN58TD"}});
        KeptPrinter printer;
        QVERIFY(SquaresReport::Output("3", QString(), AwardFilters{}, Settings().PathDB()));
        const RecordingPageSurface &s = *printer.last();
        QVERIFY(s.ended());
        const int pages = s.page();
        QVERIFY(pages >= 2);
        CheckNothingRunsIntoTheFoot(s, 1500);
        QStringList all;
        for (int page = 1; page <= pages; ++page) {
            const QStringList texts = PageTexts(s, page);
            all += texts;
            if (page > 1) {
                QVERIFY(texts.value(0).startsWith("Locator  Rufzeichen"));
                QVERIFY(!texts.value(1).startsWith("Mittelfeld"));
            }
        }
        QCOMPARE(all.count(QString(SquaresReport::Title)), 1);
        QCOMPARE(all.filter(QRegularExpression("^Mittelfeld")).size(), 2);
        QCOMPARE(all.filter(QRegularExpression("^Locator  Rufzeichen")).size(), pages);
        QCOMPARE(all.filter(QRegularExpression("^JO62AB")).size(), 70);
        QCOMPARE(all.last(), QString("********** Ende der Liste  **********"));
        // Each page ends with its foot.
        QCOMPARE(s.records(PageRecord::NewPage).size(), pages - 1);
    }

    // A page that fills up with the last block end: the foot, a page with only the heading
    // block, then the trailer and the last foot.
    void pageFullAfterTheLastRow()
    {
        AwardsFixture f;
        for (int i = 0; i < 12; ++i)
            f.qso({{"CallRuft", QString("DL%1ABC").arg(i, 2, 10, QChar('0'))},
                   {"Locator", "JO62AB"}});
        KeptPrinter printer;
        bool found = false;
        for (double height = 4000; height < 8000 && !found; height += 5) {
            printer.setHeight(height);
            QVERIFY(SquaresReport::Output("3", QString(), AwardFilters{}, Settings().PathDB()));
            const RecordingPageSurface &s = *printer.last();
            const QStringList last = PageTexts(s, s.page());
            if (s.page() == 2 && last.size() == 2 && last[0].startsWith("Locator")) {
                found = true;
                QCOMPARE(last[1], QString("********** Ende der Liste  **********"));
                CheckNothingRunsIntoTheFoot(s, 1500);
                QCOMPARE(PageTexts(s, 1).filter(QRegularExpression("^JO62AB")).size(), 12);
            }
        }
        QVERIFY(found);
    }

    // QSOs equal in every listed field appear once, the first one entered; the call, the
    // manager, the partner, frequency, mode, report and locator are equal in any case of "A"
    // to "Z", the square as written is not, nor a date or time that differs.
    void equalQsos_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondLocator");
        QTest::addColumn<QString>("secondTime");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("same") << "DL1AAA" << "JO62AB" << "09:05:00"
                              << QStringList{"JO62AB   DL1AAA"};
        QTest::newRow("call in other case") << "dl1aaa" << "JO62AB" << "09:05:00"
                                            << QStringList{"JO62AB   DL1AAA"};
        QTest::newRow("locator in other case after the square")
            << "DL1AAA" << "JO62ab" << "09:05:00" << QStringList{"JO62AB   DL1AAA"};
        QTest::newRow("square in other case")
            << "DL1AAA" << "jo62AB" << "09:05:00"
            << QStringList{"JO62AB   DL1AAA", "jo62AB   DL1AAA"};
        QTest::newRow("other time") << "DL1AAA" << "JO62AB" << "09:06:00"
                                    << QStringList{"JO62AB   DL1AAA", "JO62AB   DL1AAA"};
    }
    void equalQsos()
    {
        QFETCH(QString, second);
        QFETCH(QString, secondLocator);
        QFETCH(QString, secondTime);
        QFETCH(QStringList, lines);
        AwardsFixture f;
        f.qso({{"CallRuft", "DL1AAA"}, {"Locator", "JO62AB"}, {"Datum", "01.02.2003"},
               {"Zeit", "09:05:00"}, {"Betriebsart", "SSB"}});
        f.qso({{"CallRuft", second}, {"Locator", secondLocator}, {"Datum", "01.02.2003"},
               {"Zeit", secondTime}, {"Betriebsart", "ssb"}});
        const QString file = m_dir.filePath("gleich.txt");
        QVERIFY(SquaresReport::Output("1", file, AwardFilters{}, Settings().PathDB()));
        QStringList written;
        for (const QString &line : QString::fromUtf8(ReadAll(file)).split("\r\n"))
            if (line.contains("DL1AAA", Qt::CaseInsensitive))
                written << line.left(15);
        QCOMPARE(written, lines);
    }

    // A database error after the output began ends what was written; the result is False.
    void errorAfterOutputBegan()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        f.qso({{"CallRuft", "DL1AAA"}, {"Locator", "JO62AB"}});
        f.qso({{"CallRuft", "DL2BBB"}, {"Locator", "JO62AB"}});
        f.db.exec("UPDATE tblLogbuch SET Datum = 'kaputt' WHERE CallRuft = 'DL2BBB'");
        answers.queue(Vb::OK);
        const QString file = m_dir.filePath("abbruch.txt");
        QVERIFY(!SquaresReport::Output("1", file, AwardFilters{}, Settings().PathDB()));
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        const QString written = QString::fromUtf8(ReadAll(file));
        QVERIFY(written.contains("DL1AAA"));
        QVERIFY(!written.contains("DL2BBB"));
        QVERIFY(!written.contains("Ende der Liste"));
    }

    void missingDatabaseWritesNothing()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        const QString file = m_dir.filePath("nichts.txt");
        QVERIFY(!SquaresReport::Output("1", file, AwardFilters{}, f.db.folder() + "fehlt.mdb"));
        QVERIFY(answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QVERIFY(!QFile::exists(file));
    }

    // The export button: a cancelled dialog or no format writes and opens nothing; a written
    // file is opened only after the report returned True.
    void exportCommand_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("opened");
        QTest::newRow("text") << "Text" << false << false << true;
        QTest::newRow("html") << "Html" << false << false << true;
        QTest::newRow("cancelled") << "Text" << true << false << false;
        QTest::newRow("no format") << "" << false << false << false;
        QTest::newRow("report fails") << "Text/CSV" << false << true << false;
    }
    void exportCommand()
    {
        QFETCH(QString, format);
        QFETCH(bool, cancel);
        QFETCH(bool, broken);
        QFETCH(bool, opened);
        AwardsFixture f;
        ScriptedResponder answers;
        f.qso({{"CallRuft", "DL1AAA"}, {"Locator", "JO62AB"}});
        QList<ShellCall> calls;
        SetShellHandler([&calls](const ShellCall &call) {
            calls << call;
            return true;
        });
        Settings().setOpenAfterExport(true);
        frmGSQA w;
        if (broken) {
            f.db.exec("UPDATE tblLogbuch SET Datum = 'kaputt'");
            answers.queue(Vb::OK);
        }
        const QString file =
            m_dir.filePath("export-" + QString(QTest::currentDataTag()).replace(' ', '_'));
        QFile::remove(file);
        if (cancel)
            CancelExportDialog();
        else
            AnswerExportDialog(format, file);
        w.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(OutputTitle, QString("Diplom German Squares Award"));
        QCOMPARE(calls.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(calls[0].program, file);
        QCOMPARE(QFile::exists(file), opened || broken);
    }

    // The main window's progress bar runs with the rows and is hidden at the end, also after
    // an error.
    void progressBar()
    {
        MainWindowKit kit;
        kit.open();
        QProgressBar *bar = ProgressBar();
        QVERIFY(bar);
        for (int i = 0; i < 5; ++i)
            kit.db.insertQso({{"CallRuft", "DL1ABC"}, {"Locator", QString("JO6%1AB").arg(i)}});
        int shownAt = -1;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            if (bar->isVisible())
                shownAt = qMax(shownAt, value);
        });
        const QString file = m_dir.filePath("balken.txt");
        QVERIFY(SquaresReport::Output("1", file, AwardFilters{}, Settings().PathDB()));
        QCOMPARE(shownAt, 5);
        QCOMPARE(bar->maximum(), 5);
        QVERIFY(bar->isHidden());
        kit.db.exec("UPDATE tblLogbuch SET Datum = 'kaputt' WHERE Locator = 'JO63AB'");
        kit.answers.queue(Vb::OK);
        QVERIFY(!SquaresReport::Output("1", file, AwardFilters{}, Settings().PathDB()));
        QVERIFY(bar->isHidden());
    }
};
MURVEX_TEST(tst_SquaresReport)
#include "tst_SquaresReport.moc"
