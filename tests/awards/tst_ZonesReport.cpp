#include "TestRunner.h"

#include "../mainwindow/MainWindowKit.h"
#include "awards/frmZonen.h"
#include "awards/ZonesReport.h"
#include "AwardsFixture.h"
#include "ExportDialogAnswer.h"
#include "output/modOutput.h"
#include "platform/desktop/Shell.h"
#include "platform/widgets/ProgressBar.h"
#include "ReportChecks.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ReportChecks;

// The worked zones report: its files against stored copies (CQ and ITU), its pages on the
// recorder, its end after an error, the export command and the progress bar.
class tst_ZonesReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Zones in several spellings, a zone beyond CQ, texts that are no zone, Null fields.
    static void fill(const AwardsFixture &f)
    {
        f.qso({{"CallRuft", "DL1AAA"}, {"CqZone", "7"}, {"ItuZone", "28"}, {"Datum", "02.02.2003"},
               {"Zeit", "10:15:00"}, {"QslVia", "DL9MGR"}, {"Rapport", "57"}});
        f.qso({{"CallRuft", "OE2BBB"}, {"CqZone", "07"}, {"ItuZone", "28"}, {"Datum", "03.03.2003"},
               {"Zeit", "11:00:00"}});
        f.qso({{"CallRuft", "F3CCC"}, {"CqZone", "14"}, {"ItuZone", "27"}, {"Datum", "01.01.2003"},
               {"Frequenz", "14 MHz"}, {"Betriebsart", "CW"}});
        f.qso({{"CallRuft", "VK4DDD"}, {"CqZone", "30"}, {"ItuZone", "59"}, {"Datum", DbValue()},
               {"Zeit", DbValue()}, {"QslVia", DbValue()}, {"Rapport", DbValue()},
               {"CallVerkehrtMit", DbValue()}});
        f.qso({{"CallRuft", "ZL5EEE"}, {"CqZone", "45"}, {"ItuZone", "abc"}});
        f.qso({{"CallRuft", "W6FFF"}, {"CqZone", "0"}, {"ItuZone", "81"}});
        f.qso({{"CallRuft", "JA7GGG"}, {"CqZone", ""}, {"ItuZone", DbValue()}});
    }

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("itu");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("golden");
        QTest::newRow("text, CQ") << "1" << false << false << "zones-cq.txt";
        QTest::newRow("text, ITU, filtered") << "1" << true << true << "zones-itu-filtered.txt";
        QTest::newRow("csv, CQ") << "5" << false << false << "zones-cq.csv";
        QTest::newRow("html, ITU") << "2" << true << false << "zones-itu.htm";
    }
    void files()
    {
        QFETCH(QString, type);
        QFETCH(bool, itu);
        QFETCH(bool, filtered);
        QFETCH(QString, golden);
        AwardsFixture f;
        fill(f);
        const AwardFilters filters =
            filtered ? AwardFilters{"2003", "7 MHz", "SSB"} : AwardFilters{};
        const QString file = m_dir.filePath(golden);
        QVERIFY(ZonesReport::Output(type, file, itu ? ZoneKind::Itu() : ZoneKind::Cq(), filters,
                                    Settings().PathDB()));
        CompareWithGolden(file, golden);
    }

    // Every line stays above the page foot, with no QSO at all and with many; the heading
    // block repeats on every page, the zone heading does not.
    void pages_data()
    {
        QTest::addColumn<int>("qsos");
        QTest::newRow("no QSO") << 0;
        QTest::newRow("many") << 150;
    }
    void pages()
    {
        QFETCH(int, qsos);
        AwardsFixture f;
        for (int i = 0; i < qsos; ++i)
            f.qso({{"CallRuft", QString("DL%1ABC").arg(i, 3, 10, QChar('0'))},
                   {"ItuZone", i < 120 ? "28" : "75"}});
        KeptPrinter printer;
        QVERIFY(ZonesReport::Output("3", QString(), ZoneKind::Itu(), AwardFilters{},
                                    Settings().PathDB()));
        const RecordingPageSurface &s = *printer.last();
        const int pages = s.page();
        QVERIFY(pages >= 2);
        CheckNothingRunsIntoTheFoot(s, 1500);
        QStringList all;
        for (int page = 1; page <= pages; ++page) {
            const QStringList texts = PageTexts(s, page);
            all += texts;
            if (page > 1)
                QVERIFY2(texts.value(0).startsWith("Rufzeichen    Qsl via"),
                         qPrintable(texts.value(0)));
        }
        QCOMPARE(all.filter(QRegularExpression("^Rufzeichen    Qsl via")).size(), pages);
        QCOMPARE(all.filter(QRegularExpression("^ITU-Zone :")).size(), 75);
        QCOMPARE(all.filter(QRegularExpression("^ITU-Zone :   28$")).size(), 1);
        QCOMPARE(all.filter(QRegularExpression("^DL\\d\\d\\dABC")).size(), qsos);
        QCOMPARE(all.last(), QString("********** Ende der Liste  **********"));
    }

    // The rows are read once; "07" comes before "7" in the block of zone 7, and a zone text
    // that is no zone is in no block.
    void blocksByZoneNumber()
    {
        AwardsFixture f;
        fill(f);
        const QString file = m_dir.filePath("bloecke.txt");
        QVERIFY(ZonesReport::Output("1", file, ZoneKind::Cq(), AwardFilters{}, Settings().PathDB()));
        const QStringList lines = QString::fromUtf8(ReadAll(file)).split("\r\n");
        const int zone7 = int(lines.indexOf("CQ-Zone :     7"));
        QVERIFY(zone7 > 0);
        QVERIFY(lines[zone7 + 2].startsWith("OE2BBB"));
        QVERIFY(lines[zone7 + 3].startsWith("DL1AAA"));
        for (const char *missing : {"ZL5EEE", "W6FFF", "JA7GGG"})
            QVERIFY(!lines.join('\n').contains(missing));
        QCOMPARE(lines.filter(QRegularExpression("^CQ-Zone :")).size(), 40);
    }

    // Every text that reads as a whole zone number is in its block, in the order of the
    // texts; a text between two numbers is in none, and the blocks keep their order.
    void textsReadAsNumbers()
    {
        AwardsFixture f;
        for (const auto &[call, zone] : {std::pair{"DL1AAA", "7"}, {"DL2BBB", "7.5"},
                                         {"DL3CCC", "1e1"}, {"DL4DDD", " 7"}, {"DL5EEE", "07"},
                                         {"DL6FFF", "10"}, {"DL7GGG", "8"}, {"DL8HHH", "7a"}})
            f.qso({{"CallRuft", call}, {"CqZone", zone}});
        const QString file = m_dir.filePath("zahlen.txt");
        QVERIFY(ZonesReport::Output("1", file, ZoneKind::Cq(), AwardFilters{}, Settings().PathDB()));
        QStringList order;
        for (const QString &line : QString::fromUtf8(ReadAll(file)).split("\r\n"))
            if (line.startsWith("CQ-Zone :") || line.startsWith("DL"))
                order << line.left(6).trimmed();
        const QStringList zones = order.filter("CQ-Zo");
        QCOMPARE(zones.size(), 40);
        order.removeIf([](const QString &text) { return text.startsWith("CQ-Zo"); });
        QCOMPARE(order, (QStringList{"DL4DDD", "DL5EEE", "DL1AAA", "DL8HHH", "DL7GGG",
                                     "DL6FFF", "DL3CCC"}));
    }

    // The QSO line's cells as the fields give them, however they are stored: letters beyond
    // ASCII, a text longer than 65,535 characters (whole in a semicolon-separated file), a
    // number, a time without its leading zero, Null; the zone itself stored as a number.
    void cellsAsStored()
    {
        AwardsFixture f;
        const QString longVia(70000, u'V');
        f.qso({{"CallRuft", QString::fromUtf8("DÄ1ÖÜ")}, {"CqZone", "14"}, {"QslVia", longVia},
               {"Datum", "02.02.2003"}, {"Zeit", "10:15:00"}, {"Betriebsart", QString::fromUtf8("CW 𝄞")}});
        f.qso({{"CallRuft", "DL2BBB"}, {"CqZone", "14"}, {"Datum", "03.03.2003"}});
        f.db.exec("UPDATE tblLogbuch SET Zeit = '7:05:00', Frequenz = 14.074, CqZone = 14, "
                  "Rapport = NULL WHERE CallRuft = 'DL2BBB'");
        const QString file = m_dir.filePath("zellen.csv");
        QVERIFY(ZonesReport::Output("5", file, ZoneKind::Cq(), AwardFilters{}, Settings().PathDB()));
        const QStringList lines = QString::fromUtf8(ReadAll(file)).split("\r\n");
        QVERIFY(lines.contains(QString::fromUtf8("DÄ1ÖÜ;") + longVia
                               + QString::fromUtf8(";02.02.2003;10:15;7 MHz;CW 𝄞;59;DE0XQZ;")));
        QVERIFY(lines.contains("DL2BBB;;03.03.2003;07:05;14.074;SSB;;DE0XQZ;"));
    }

    void errorGivesFalseAndEndsTheOutput()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        f.qso({{"CallRuft", "DL1AAA"}, {"CqZone", "14"}});
        f.db.exec("UPDATE tblLogbuch SET Datum = 'kaputt'");
        answers.queue(Vb::OK);
        const QString file = m_dir.filePath("abbruch.csv");
        QVERIFY(!ZonesReport::Output("5", file, ZoneKind::Cq(), AwardFilters{},
                                     Settings().PathDB()));
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QVERIFY(QFile::exists(file));
        QVERIFY(!QString::fromUtf8(ReadAll(file)).contains("Ende der Liste"));
    }

    void exportCommand_data()
    {
        QTest::addColumn<bool>("itu");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opened");
        QTest::newRow("CQ text") << false << "Text" << false << true;
        QTest::newRow("ITU csv") << true << "Text/CSV" << false << true;
        QTest::newRow("cancelled") << false << "Text" << true << false;
        QTest::newRow("no format") << true << "" << false << false;
    }
    void exportCommand()
    {
        QFETCH(bool, itu);
        QFETCH(QString, format);
        QFETCH(bool, cancel);
        QFETCH(bool, opened);
        AwardsFixture f;
        f.qso({{"CqZone", "14"}, {"ItuZone", "28"}});
        QList<ShellCall> calls;
        SetShellHandler([&calls](const ShellCall &call) {
            calls << call;
            return true;
        });
        Settings().setOpenAfterExport(true);
        frmZonen w;
        if (itu)
            QTest::mouseClick(w.findChild<QRadioButton *>("optItuZonen"), Qt::LeftButton);
        const QString file =
            m_dir.filePath("zonen-" + QString(QTest::currentDataTag()).replace(' ', '_'));
        if (cancel)
            CancelExportDialog();
        else
            AnswerExportDialog(format, file);
        w.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(OutputTitle, QString(itu ? "Gearbeitete ITU-Zonen - Einzelübersicht"
                                          : "Gearbeitete CQ-Zonen - Einzelübersicht"));
        QCOMPARE(calls.size(), opened ? 1 : 0);
        QCOMPARE(QFile::exists(file), opened);
        if (opened)
            QVERIFY(QString::fromUtf8(ReadAll(file)).contains(itu ? "ITU-Zone" : "CQ-Zone"));
    }

    // One step of the main window's progress bar per zone; hidden at the end, also after an
    // error.
    void progressBar()
    {
        MainWindowKit kit;
        kit.open();
        QProgressBar *bar = ProgressBar();
        QVERIFY(bar);
        int shownAt = -1;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            if (bar->isVisible())
                shownAt = qMax(shownAt, value);
        });
        const QString file = m_dir.filePath("balken.txt");
        QVERIFY(ZonesReport::Output("1", file, ZoneKind::Cq(), AwardFilters{},
                                    Settings().PathDB()));
        QCOMPARE(shownAt, 40);
        QVERIFY(bar->isHidden());
        kit.db.insertQso({{"CqZone", "14"}});
        kit.db.exec("UPDATE tblLogbuch SET Datum = 'kaputt'");
        kit.answers.queue(Vb::OK);
        QVERIFY(!ZonesReport::Output("1", file, ZoneKind::Cq(), AwardFilters{},
                                     Settings().PathDB()));
        QVERIFY(bar->isHidden());
    }
};
MURVEX_TEST(tst_ZonesReport)
#include "tst_ZonesReport.moc"
