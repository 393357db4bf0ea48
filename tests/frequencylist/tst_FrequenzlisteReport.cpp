#include "ExportDialogAnswer.h"
#include "FixtureDb.h"
#include "KeptRecorder.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "frequencylist/FrequenzlisteReport.h"
#include "frequencylist/frmFrequenzliste.h"
#include "output/modOutput.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Shell.h"
#include "platform/pages/RecordingPageSurface.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
QString ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    return QString::fromUtf8(file.readAll());
}

// Expected files are written here with "\n"; the report ends its lines with CR LF.
QString Crlf(QString text) { return text.replace("\n", "\r\n"); }
}

// The frequency-list report: golden text, semicolon and HTML files from the starter rows plus
// a station without a service, services that differ in letter case only, a name longer than
// its column and a whole-number frequency; the printed pages on the recorder; the export.
class tst_FrequenzlisteReport : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    QTemporaryDir m_dir;
    QList<PageRecord> m_records;

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_db->insert("tblFrequenzliste", {{"Station", "Ohne Dienst"}, {"Dienst", DbValue::Null()},
                                          {"Frequenz", 6070.0}, {"Betriebsart", "AM"},
                                          {"Kanal", "1"}});
        m_db->insert("tblFrequenzliste",
                     {{"Station", "Norddeutscher Wetterfunk Hamburg"}, {"Dienst", "wetter"},
                      {"Frequenz", 4583.0}, {"Betriebsart", "RTTY"}, {"Modus", "F1B"},
                      {"Kanal", "12"}});
        m_db->usePathDB();
        m_records.clear();
        SetPageSurfaceFactory([this](PageTarget, QSizeF) -> std::unique_ptr<PageSurface> {
            return std::make_unique<KeptRecorder>(m_records);
        });
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
    }
    void cleanup()
    {
        SetPageSurfaceFactory(nullptr);
        SetClockOverride(std::nullopt);
        SetShellHandler(nullptr);
        m_db.reset();
    }

    // The starter rows: a station without a service first, without a group line; "wetter"
    // and "Wetter" one group under the first spelling; a name cut to its 20 characters.
    void goldenFiles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "1" << QString(R"(Frequenzliste

Station                 Frequenz  Betriebsart Modus       Kanal

Ohne Dienst             6070 KHz  AM                      1

----------------------------------------------------------------------

Dienst : Wetter

Wetterdienst Seefunk    3855 KHz  FAX         F3C
Norddeutscher Wetter    4583 KHz  RTTY        F1B         12
Seewetterbericht     10100,8 KHz  RTTY        F1B

----------------------------------------------------------------------

Dienst : Zeitzeichen

DCF77                   77,5 KHz  AM          A1B

----------------------------------------------------------------------


                ********** Ende der Liste  **********
)");
        QTest::newRow("csv") << "5" << QString(R"(Frequenzliste;

Station;Frequenz;  ;Betriebsart;Modus;Kanal;

Ohne Dienst;6070 KHz;  ;AM;;1;

--------------------------------------------;

Dienst : ;Wetter;

Wetterdienst Seefunk;3855 KHz;  ;FAX;F3C;;
Norddeutscher Wetterfunk Hamburg;4583 KHz;  ;RTTY;F1B;12;
Seewetterbericht;10100,8 KHz;  ;RTTY;F1B;;

---------------------------------------------------------;

Dienst : ;Zeitzeichen;

DCF77;77,5 KHz;  ;AM;A1B;;

---------------------------------------------------------;


          ********** Ende der Liste  **********;
)");
        QTest::newRow("html") << "2" << QString(R"(<HTML>
<HEAD>
<TITLE>%1</TITLE>
</HEAD>
<BODY>
<FONT Size=4 Face="Courier New"> Frequenzliste</FONT><BR>
<BR>
<TABLE border=0 cellpadding=2>
<TR><TD><FONT Size=2 Face="Courier New"> Station             </FONT></TD><TD><FONT Size=2 Face="Courier New">     Frequenz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> Betriebsart </FONT></TD><TD><FONT Size=2 Face="Courier New"> Modus       </FONT></TD><TD><FONT Size=2 Face="Courier New"> Kanal       </FONT></TD></TR>
<TR></TR>
<TR><TD><FONT Size=2 Face="Courier New"> Ohne Dienst         </FONT></TD><TD><FONT Size=2 Face="Courier New">     6070 KHz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> AM          </FONT></TD><TD><FONT Size=2 Face="Courier New"> </FONT></TD><TD><FONT Size=2 Face="Courier New"> 1           </FONT></TD></TR>
<TR></TR>
<TR></TR>
<TR><TD><FONT Size=3 Face="Courier New"> Dienst : </FONT></TD><TD><FONT Size=3 Face="Courier New"> Wetter                             </FONT></TD></TR>
<TR></TR>
<TR><TD><FONT Size=2 Face="Courier New"> Wetterdienst Seefunk</FONT></TD><TD><FONT Size=2 Face="Courier New">     3855 KHz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> FAX         </FONT></TD><TD><FONT Size=2 Face="Courier New"> F3C         </FONT></TD><TD><FONT Size=2 Face="Courier New"> </FONT></TD></TR>
<TR><TD><FONT Size=2 Face="Courier New"> Norddeutscher Wetter</FONT></TD><TD><FONT Size=2 Face="Courier New">     4583 KHz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> RTTY        </FONT></TD><TD><FONT Size=2 Face="Courier New"> F1B         </FONT></TD><TD><FONT Size=2 Face="Courier New"> 12          </FONT></TD></TR>
<TR><TD><FONT Size=2 Face="Courier New"> Seewetterbericht    </FONT></TD><TD><FONT Size=2 Face="Courier New">  10100,8 KHz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> RTTY        </FONT></TD><TD><FONT Size=2 Face="Courier New"> F1B         </FONT></TD><TD><FONT Size=2 Face="Courier New"> </FONT></TD></TR>
<TR></TR>
<TR></TR>
<TR><TD><FONT Size=3 Face="Courier New"> Dienst : </FONT></TD><TD><FONT Size=3 Face="Courier New"> Zeitzeichen                        </FONT></TD></TR>
<TR></TR>
<TR><TD><FONT Size=2 Face="Courier New"> DCF77               </FONT></TD><TD><FONT Size=2 Face="Courier New">     77,5 KHz</FONT></TD><TD><FONT Size=2 Face="Courier New">   </FONT></TD><TD><FONT Size=2 Face="Courier New"> AM          </FONT></TD><TD><FONT Size=2 Face="Courier New"> A1B         </FONT></TD><TD><FONT Size=2 Face="Courier New"> </FONT></TD></TR>
<TR></TR>
<TR></TR>
</TABLE>
</BODY>
</HTML>
)");
    }
    void goldenFiles()
    {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        const QString file = m_dir.filePath("liste." + type);
        QVERIFY(OutputFrequenzliste(type, file));
        QCOMPARE(ReadFile(file), Crlf(type == "2" ? expected.arg(file) : expected));
    }

    // Texts are written as stored: the semicolon file quotes them, the HTML file escapes them.
    void textsReachTheFilesEscaped()
    {
        m_db->insert("tblFrequenzliste", {{"Station", "Sender \"<&>\"; Nord"}, {"Dienst", "Rundfunk"},
                                          {"Frequenz", 6005.5}});
        const QString csv = m_dir.filePath("escaped.csv");
        QVERIFY(OutputFrequenzliste("5", csv));
        QVERIFY(ReadFile(csv).contains("\r\n\"Sender \"\"<&>\"\"; Nord\";6005,5 KHz;  ;;;;\r\n"));
        const QString html = m_dir.filePath("escaped.htm");
        QVERIFY(OutputFrequenzliste("2", html));
        QVERIFY(ReadFile(html).contains("> Sender &quot;&lt;&amp;&gt;&quot;; Nord  </FONT>"));
    }

    // An empty table: title, headings and the end of the list, no group and no separator.
    void anEmptyTable()
    {
        m_db->exec("DELETE FROM tblFrequenzliste");
        const QString file = m_dir.filePath("leer.txt");
        QVERIFY(OutputFrequenzliste("1", file));
        QCOMPARE(ReadFile(file), Crlf("Frequenzliste\n\nStation                 Frequenz  Betriebsart "
                                      "Modus       Kanal\n\n\n                ********** Ende der "
                                      "Liste  **********\n"));
    }

    // On printed pages a break repeats only the column headings, and no text before a page
    // foot reaches below the page height less the bottom margin.
    void pagesBreakWithTheirHeadings()
    {
        m_db->exec("DELETE FROM tblFrequenzliste");
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                   "INSERT INTO tblFrequenzliste (Station, Dienst, Frequenz) "
                   "SELECT 'Station ' || i, 'Dienst ' || (i % 7), 1000 + i FROM n");
        QVERIFY(OutputFrequenzliste("3"));
        QList<PageRecord> texts;
        for (const PageRecord &r : m_records)
            if (r.kind == PageRecord::Text)
                texts << r;
        QVERIFY(!texts.isEmpty());
        const int pages = texts.last().page;
        QVERIFY(pages >= 3);
        const double limit = 16838 - 1500;
        int stations = 0;
        for (int page = 1; page <= pages; ++page) {
            QList<PageRecord> onPage;
            for (const PageRecord &r : texts)
                if (r.page == page)
                    onPage << r;
            QVERIFY(onPage.size() > 3);
            if (page == 1) {
                QCOMPARE(onPage[0].text.trimmed(), QString("Frequenzliste"));
                QVERIFY(onPage[1].text.startsWith("Station "));
            } else {
                // The headings first, then straight on with the stations.
                QVERIFY2(onPage[0].text.startsWith("Station             "), qPrintable(onPage[0].text));
                QVERIFY(onPage[0].fontBold);
                QVERIFY(!onPage[1].fontBold);
            }
            bool foot = false;
            for (const PageRecord &r : onPage) {
                if (r.text.startsWith("Seite ") || r.text.contains(" / ")) {
                    foot = true;
                    continue;
                }
                QVERIFY(!foot || r.text.contains("Ende der Liste"));
                if (!foot)
                    QVERIFY2(r.y + r.fontSize * RecordingPageSurface::LineHeightPerPoint <= limit,
                             qPrintable(QString("%1 at %2 on page %3").arg(r.text).arg(r.y).arg(page)));
                if (!r.fontBold && r.text.startsWith("Station "))
                    ++stations;
            }
            QVERIFY(foot);
        }
        QCOMPARE(stations, 150);
        // Neither the title nor a group line is repeated.
        QCOMPARE(std::count_if(texts.begin(), texts.end(),
                               [](const PageRecord &r) { return r.text.startsWith("Frequenzliste"); }),
                 1);
        QCOMPARE(std::count_if(texts.begin(), texts.end(),
                               [](const PageRecord &r) { return r.text.startsWith("Dienst : "); }),
                 7);
    }

    // A database that cannot be read: one box under the application name, False, no file.
    void aFailedReportReturnsFalse()
    {
        Settings().setRunPathDB(m_dir.filePath("weg.mdb"));
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const QString file = m_dir.filePath("nie.txt");
        QVERIFY(!OutputFrequenzliste("1", file));
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QVERIFY(!QFile::exists(file));
    }

    // Export: cancelled or without a format nothing is written or opened; the file is opened
    // only after the report returned True.
    void exportOpensOnlyAWrittenFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("no format") << "" << false;
        QTest::newRow("text") << "Text" << true;
        QTest::newRow("failing file") << "Text/CSV" << false;
    }
    void exportOpensOnlyAWrittenFile()
    {
        QFETCH(QString, answer);
        QFETCH(bool, written);
        Settings().setOpenAfterExport(true);
        Settings().setPathEditor(QString());
        QList<ShellCall> calls;
        SetShellHandler([&calls](const ShellCall &call) {
            calls << call;
            return true;
        });
        frmFrequenzliste window;
        // A regular file used as a folder fails for every user.
        QFile plain(m_dir.filePath("datei"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString file = answer == "Text/CSV" ? m_dir.filePath("datei/liste.csv")
                                                  : m_dir.filePath("export.txt");
        ScriptedResponder responder;
        if (answer == "cancel")
            CancelExportDialog();
        else
            AnswerExportDialog(answer, file);
        if (answer == "Text/CSV")
            responder.queue(Vb::OK);
        window.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(OutputTitle, QString("Frequenzliste"));
        QCOMPARE(QFile::exists(file), written);
        QCOMPARE(calls.size(), written ? 1 : 0);
        if (written)
            QCOMPARE(calls[0].program, file);
        QCOMPARE(responder.pending(), 0);
        Settings().setOpenAfterExport(false);
    }
};

MURVEX_TEST(tst_FrequenzlisteReport)
#include "tst_FrequenzlisteReport.moc"
