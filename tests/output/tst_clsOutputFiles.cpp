#include "TestAccess.h"
#include "FileSizeLimit.h"
#include "FolderSyncFault.h"
#include "TestRunner.h"

#include "SampleReport.h"
#include "ScriptedResponder.h"
#include "output/clsOutput.h"
#include "platform/files/FileOps.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// The file targets: cells, widths and alignments, the three file formats, rules, the trailer,
// HTML tables, and what happens when the file cannot be written.
namespace {
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The names in a folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
}

class tst_clsOutputFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void cellAssembly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");     // -1: no width given
        QTest::addColumn<int>("alignment"); // -1: no alignment given
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text left 17") << 1 << "Rufzeichen" << 14 << 17 << 8 << "Rufzeichen    ";
        QTest::newRow("text right 19") << 1 << "42" << 5 << 19 << 8 << "   42";
        QTest::newRow("text right 18") << 1 << "abc" << 6 << 18 << 8 << "   abc";
        QTest::newRow("text no alignment") << 1 << "abc" << 6 << -1 << 8 << "abc   ";
        QTest::newRow("text cut") << 1 << "ABCDEFGH" << 4 << 17 << 8 << "ABCD";
        QTest::newRow("text cut right") << 1 << "ABCDEFGH" << 4 << 19 << 8 << "ABCD";
        QTest::newRow("text empty width 3") << 1 << "" << 3 << 17 << 8 << "   ";
        QTest::newRow("text empty no width") << 1 << "" << -1 << -1 << 8 << "";
        QTest::newRow("text no width kept") << 1 << " a b " << -1 << 19 << 8 << " a b ";
        QTest::newRow("text width 0") << 1 << "abc" << 0 << 17 << 8 << "";
        QTest::newRow("printer empty width 3") << 3 << "" << 3 << 19 << 8 << "   ";
        QTest::newRow("preview cut") << 4 << "ABCDEFGH" << 4 << 17 << 8 << "ABCD";
        QTest::newRow("csv ignores width") << 5 << "abc" << 10 << 19 << 8 << "abc;";
        QTest::newRow("csv empty") << 5 << "" << 3 << 17 << 8 << ";";
        QTest::newRow("csv separator quoted") << 5 << "a;b" << -1 << -1 << 8 << "\"a;b\";";
        QTest::newRow("csv quote doubled") << 5 << "say \"hi\"" << -1 << -1 << 8
                                           << "\"say \"\"hi\"\"\";";
        QTest::newRow("csv line break quoted") << 5 << "a\nb" << -1 << -1 << 8 << "\"a\nb\";";
        QTest::newRow("html size 8") << 2 << "Datum" << -1 << -1 << 8
                                     << "<FONT Size=2 Face=\"Courier New\"> Datum</FONT>";
        QTest::newRow("html size 15") << 2 << "Datum" << -1 << -1 << 15
                                      << "<FONT Size= Face=\"Courier New\"> Datum</FONT>";
        QTest::newRow("html width") << 2 << "DL1ABC" << 8 << 19 << 12
                                    << "<FONT Size=3 Face=\"Courier New\">   DL1ABC</FONT>";
        QTest::newRow("html empty stays empty") << 2 << "" << 3 << 17 << 8
                                                << "<FONT Size=2 Face=\"Courier New\"> </FONT>";
        QTest::newRow("html escaped") << 2 << "Müller & Söhne <DL>" << -1 << -1 << 14
                                      << "<FONT Size=4 Face=\"Courier New\"> Müller &amp; Söhne "
                                         "&lt;DL&gt;</FONT>";
        QTest::newRow("text umlauts cut") << 1 << "Jürgen Böhm" << 8 << 17 << 8 << "Jürgen B";
        QTest::newRow("text emoji counts two") << 1 << "CW 𝄞" << 7 << 19 << 8 << "  CW 𝄞";
        QTest::newRow("csv umlauts") << 5 << "Köln; Süd" << -1 << -1 << 8 << "\"Köln; Süd\";";
        QTest::newRow("html emoji") << 2 << "📻 <QRV>" << 9 << 17 << 8
                                    << "<FONT Size=2 Face=\"Courier New\"> 📻 &lt;QRV&gt; </FONT>";
        QTest::newRow("no type") << 0 << "abc" << 5 << 17 << 8 << "";
        QTest::newRow("unknown type") << 6 << "abc" << 5 << 17 << 8 << "";
    }
    void cellAssembly()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, alignment);
        QFETCH(int, fontSize);
        QFETCH(QString, expected);
        clsOutput out;
        out.setOutputType(type);
        out.setFontName("Courier New");
        out.setFontSize(fontSize);
        const std::optional<int> length = width < 0 ? std::nullopt : std::optional<int>(width);
        const std::optional<int> align =
            alignment < 0 ? std::nullopt : std::optional<int>(alignment);
        out.AddToLine(text, length, align);
        QCOMPARE(clsOutputProbe::LineBuffer(out), expected);
        // The same cell given in UTF-8, as a report's kept cells come.
        out.ClearLine();
        out.AddUtf8ToLine(QUtf8StringView(text.toUtf8()), length, align);
        QCOMPARE(clsOutputProbe::LineBuffer(out), expected);
    }

    void twoCellsMakeOneLine()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("cells.txt"));
        out.BeginOutput();
        out.AddToLine("Rufzeichen", 14, 17);
        out.AddToLine("42", 5, 19);
        QCOMPARE(clsOutputProbe::LineBuffer(out), QString("Rufzeichen       42"));
        out.OutputLine();
        QCOMPARE(clsOutputProbe::LongestLine(out), 19);
        // Without ClearLineAfterOutput the buffer stays for the next line.
        QCOMPARE(clsOutputProbe::LineBuffer(out), QString("Rufzeichen       42"));
        out.EndOutput();
        QCOMPARE(ReadAll(path("cells.txt")), Lines({"Rufzeichen       42"}));
    }

    // A file's line is made in UTF-8 cell by cell; it must be what Qt's encoder makes of the
    // line as text, with NUL, quotes, umlauts, an emoji and an emoji cut in half.
    void fileLineIsTheLineInUtf8_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("width");   // -1: none
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("line");
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("text umlauts and NUL")
            << 1 << QStringList{"Müller", nul} << 8 << 17 << QStringLiteral("Müller  ") + nul;
        QTest::newRow("text emoji right, blanks trimmed") << 1 << QStringList{"CW 𝄞"} << 7 << 19 << "CW 𝄞";
        QTest::newRow("text emoji cut in half")
            << 1 << QStringList{"𝄞x", "y"} << 1 << 17 << QString(QChar(0xD834)) + QStringLiteral("y");
        QTest::newRow("csv quotes, umlauts, NUL")
            << 5 << QStringList{"say \"hi\"", "Köln;Süd", nul} << -1 << -1
            << QStringLiteral("\"say \"\"hi\"\"\";\"Köln;Süd\";") + nul + QStringLiteral(";");
        QTest::newRow("html markup and umlauts")
            << 2 << QStringList{"<Ä & \"ö\">"} << -1 << -1
            << "<FONT Size=2 Face=\"Courier New\"> &lt;Ä &amp; &quot;ö&quot;&gt;</FONT><BR>";
    }
    void fileLineIsTheLineInUtf8()
    {
        QFETCH(int, type);
        QFETCH(QStringList, cells);
        QFETCH(int, width);
        QFETCH(int, alignment);
        QFETCH(QString, line);
        const QString file = path(QStringLiteral("utf8-%1.txt").arg(QTest::currentDataTag()));
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(file);
        out.setFontName("Courier New");
        out.setFontSize(8);
        out.BeginOutput();
        const std::optional<int> length = width < 0 ? std::nullopt : std::optional<int>(width);
        const std::optional<int> align =
            alignment < 0 ? std::nullopt : std::optional<int>(alignment);
        for (const QString &cell : cells)
            out.AddToLine(cell, length, align);
        out.OutputLine();
        out.ClearLine();
        for (const QString &cell : cells)
            out.AddUtf8ToLine(QUtf8StringView(cell.toUtf8()), length, align);
        out.OutputLine();
        out.EndOutput();
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray lineBytes = line.toUtf8() + "\r\n";
        QCOMPARE(written.readAll().count(lineBytes), 2);
    }

    // A line is kept in UTF-8, but its length counts characters as the text has them (an
    // emoji two), blanks at its end too: the rule under it is as long as that, not as its bytes.
    void ruleIsAsLongAsTheLine()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("rule.txt"));
        out.BeginOutput();
        out.AddUtf8ToLine(QUtf8StringView("Jürgen"), 8, AlignLeft);
        out.AddToLine(QStringLiteral("𝄞"), 3);
        out.OutputLine();
        out.PrintLine();
        out.EndOutput();
        QCOMPARE(ReadAll(path("rule.txt")), Lines({"Jürgen  𝄞", "-----------"}));
    }

    void badWidthFailsInAddToLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("box");
        QTest::newRow("text negative") << 1 << -1 << "5, Ungültiger Prozeduraufruf oder ungültiges Argument";
        QTest::newRow("text too wide") << 1 << 40000 << "6, Überlauf";
        QTest::newRow("html too wide") << 2 << 32768 << "6, Überlauf";
        QTest::newRow("preview negative") << 4 << -5 << "5, Ungültiger Prozeduraufruf oder ungültiges Argument";
    }
    void badWidthFailsInAddToLine()
    {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(QString, box);
        ScriptedResponder responder;
        responder.queue(1);
        clsOutput out;
        out.setOutputType(type);
        out.AddToLine("vorher");
        out.AddToLine("abc", width, AlignLeft);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsOutput - AddToLine"));
        QCOMPARE(responder.boxes()[0].text, box);
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(!clsOutputProbe::LineBuffer(out).contains("abc"));
        QVERIFY(!out.Failed());
    }

    void widthIgnoredInCsv()
    {
        clsOutput out;
        out.setOutputType(OutputCsv);
        out.AddToLine("abc", 40000, AlignRight);
        QCOMPARE(clsOutputProbe::LineBuffer(out), QString("abc;"));
    }

    void htmlFontSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("html");
        const QList<QPair<int, QString>> cases = {
            {3, ""}, {4, "1"}, {6, "1"}, {7, "2"}, {8, "2"}, {10, "2"}, {11, "3"},
            {12, "3"}, {13, "4"}, {14, "4"}, {15, ""}, {0, ""}};
        for (const auto &[points, html] : cases)
            QTest::addRow("%d pt", points) << points << html;
    }
    void htmlFontSize()
    {
        QFETCH(int, points);
        QFETCH(QString, html);
        QCOMPARE(clsOutput::HtmlFontSize(points), html);
    }

    void textFile()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("Frequenzliste.txt"));
        RunSampleReport(out, 3);
        QCOMPARE(ReadAll(path("Frequenzliste.txt")),
                 Lines({"Frequenzliste",
                        "Auswahl: alle Stationen",
                        "",
                        "Frequenz  Station             Bemerkung",
                        "7005  Station 1           Rundspruch",
                        "7010  Station 2           Übungsfunk",
                        "7015  Station 3           Rundspruch",
                        "3 Stationen gefunden",
                        "",
                        "          ********** Ende der Liste  **********"}));
        QVERIFY(!out.PageFull());
        QVERIFY(!out.Failed());
    }

    void csvFile()
    {
        clsOutput out;
        out.setOutputType(OutputCsv);
        out.setOutputFile(path("Frequenzliste.csv"));
        RunSampleReport(out, 2);
        QCOMPARE(ReadAll(path("Frequenzliste.csv")),
                 Lines({"Frequenzliste;",
                        "Auswahl: alle Stationen;",
                        "",
                        "Frequenz;;Station;Bemerkung;",
                        "7005;;Station 1;Rundspruch;",
                        "7010;;Station 2;Übungsfunk;",
                        "2 Stationen gefunden;",
                        "",
                        "********** Ende der Liste  **********;"},
                       true));
    }

    void htmlFile()
    {
        clsOutput out;
        out.setOutputType(OutputHtml);
        out.setOutputFile(path("Frequenzliste.htm"));
        out.setFontName("Courier New");
        RunSampleReport(out, 2);
        const QString font = "<FONT Size=2 Face=\"Courier New\"> ";
        QCOMPARE(ReadAll(path("Frequenzliste.htm")),
                 Lines({"<HTML>",
                        "<HEAD>",
                        "<TITLE>" + path("Frequenzliste.htm") + "</TITLE>",
                        "</HEAD>",
                        "<BODY>",
                        "<FONT Size=4 Face=\"Courier New\"> Frequenzliste</FONT><BR>",
                        font + "Auswahl: alle Stationen</FONT><BR>",
                        "<BR>",
                        "<TABLE border=0 cellpadding=2>",
                        "<TR><TD>" + font + "  Frequenz</FONT></TD><TD>" + font
                            + "</FONT></TD><TD>" + font + "Station             </FONT></TD><TD>"
                            + font + "Bemerkung               </FONT></TD></TR>",
                        "<TR><TD>" + font + "      7005</FONT></TD><TD>" + font
                            + "</FONT></TD><TD>" + font + "Station 1           </FONT></TD><TD>"
                            + font + "Rundspruch              </FONT></TD></TR>",
                        "<TR><TD>" + font + "      7010</FONT></TD><TD>" + font
                            + "</FONT></TD><TD>" + font + "Station 2           </FONT></TD><TD>"
                            + font + "Übungsfunk              </FONT></TD></TR>",
                        "</TABLE>",
                        font + "2 Stationen gefunden</FONT><BR>",
                        "</BODY>",
                        "</HTML>"},
                       true));
    }

    void htmlTitleEscaped()
    {
        const QString file = path("Müller & <Söhne>.htm");
        clsOutput out;
        out.setOutputType(OutputHtml);
        out.setOutputFile(file);
        out.BeginOutput();
        out.EndOutput();
        const QString title = m_dir.path() + "/Müller &amp; &lt;Söhne&gt;.htm";
        QCOMPARE(ReadAll(file), Lines({"<HTML>", "<HEAD>", "<TITLE>" + title + "</TITLE>",
                                       "</HEAD>", "<BODY>", "</BODY>", "</HTML>"},
                                      true));
    }

    // Table requests take effect when they are set; a table still open is closed at the end;
    // requests in other spelling are kept and do nothing.
    void htmlTableRequests()
    {
        clsOutput out;
        out.setOutputType(OutputHtml);
        out.setOutputFile(path("table.htm"));
        out.setFontName("Courier New");
        out.setFontSize(8);
        out.BeginOutput();
        out.setTable("Stop"); // no table open: nothing
        QCOMPARE(out.Table(), QString());
        out.setTable("start");
        QCOMPARE(out.Table(), QString("start"));
        out.ClearLine();
        out.AddToLine("a");
        out.OutputLine();
        out.setTable("Start");
        QCOMPARE(out.Table(), QString());
        out.ClearLine(); // a report that clears before each line
        out.AddToLine("b");
        out.OutputLine();
        out.setTable("Start"); // already open: no second table
        out.ClearLine();
        out.OutputLine();      // an empty row
        out.EndOutput();       // closes the open table
        const QString font = "<FONT Size=2 Face=\"Courier New\"> ";
        QCOMPARE(ReadAll(path("table.htm")),
                 Lines({"<HTML>", "<HEAD>", "<TITLE>" + path("table.htm") + "</TITLE>",
                        "</HEAD>", "<BODY>",
                        font + "a</FONT><BR>",
                        "<TABLE border=0 cellpadding=2>",
                        "<TR><TD>" + font + "b</FONT></TD></TR>",
                        "<TR></TR>",
                        "</TABLE>",
                        "</BODY>", "</HTML>"},
                       true));
    }

    void tableIgnoredOutsideHtml()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("notable.txt"));
        out.BeginOutput();
        out.setTable("Start");
        QCOMPARE(out.Table(), QString("Start"));
        out.AddToLine("x");
        out.OutputLine();
        out.setTable("Stop");
        out.EndOutput();
        QCOMPARE(ReadAll(path("notable.txt")), Lines({"x"}));
    }

    void lineTrimmedLongestCounted()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("trim.txt"));
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        out.AddToLine("  abc  ");
        out.OutputLine();
        QCOMPARE(clsOutputProbe::LineBuffer(out), QString());
        out.AddToLine("\tx ");
        out.OutputLine();
        out.EndOutput();
        QCOMPARE(clsOutputProbe::LongestLine(out), 7);
        QCOMPARE(ReadAll(path("trim.txt")), Lines({"abc", "\tx"}));
    }

    void printLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("rule");
        QTest::newRow("text") << 1 << QStringList{QString(12, 'a'), QString(40, 'b')} << QString(40, '-');
        QTest::newRow("csv") << 5 << QStringList{QString(12, 'a'), QString(39, 'b')} << QString(40, '-') + ";";
        QTest::newRow("text nothing yet") << 1 << QStringList{} << QString();
        QTest::newRow("csv nothing yet") << 5 << QStringList{} << QString(";");
    }
    void printLine()
    {
        QFETCH(int, type);
        QFETCH(QStringList, lines);
        QFETCH(QString, rule);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(path("rule"));
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        for (const QString &line : lines) {
            out.AddToLine(line);
            out.OutputLine();
        }
        out.PrintLine();
        out.EndOutput();
        const QList<QByteArray> written = ReadAll(path("rule")).split('\n');
        QCOMPARE(written.size(), lines.size() + 2);
        QCOMPARE(QString::fromUtf8(written[lines.size()]), rule + "\r");
    }

    void listTrailer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("indent");
        QTest::newRow("80") << 1 << 80 << 22;
        QTest::newRow("82 half to even") << 1 << 82 << 22;
        QTest::newRow("100") << 1 << 100 << 32;
        QTest::newRow("39") << 1 << 39 << 1;
        QTest::newRow("38") << 1 << 38 << 0;
        QTest::newRow("nothing written") << 1 << 0 << 0;
        QTest::newRow("csv 80") << 5 << 80 << 22;
    }
    void listTrailer()
    {
        QFETCH(int, type);
        QFETCH(int, longest);
        QFETCH(int, indent);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(path("trailer"));
        out.BeginOutput();
        if (longest > 0) {
            // A CSV cell brings its ";" along.
            out.AddToLine(QString(type == OutputCsv ? longest - 1 : longest, 'x'));
            out.OutputLine();
        }
        QCOMPARE(clsOutputProbe::LongestLine(out), longest);
        out.ListTrailer();
        out.EndOutput();
        const QString end = type == OutputCsv ? ";" : "";
        const QByteArray written = ReadAll(path("trailer"));
        const QByteArray trailer =
            Lines({"", QString(indent, ' ') + "********** Ende der Liste  **********" + end});
        QVERIFY2(written.endsWith(trailer), written.constData());
        QCOMPARE(written.size(), (longest > 0 ? longest + 2 : 0) + (type == OutputCsv ? 3 : 0)
                                     + trailer.size());
    }

    void existingFileIsReplaced()
    {
        QFile old(path("old.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a much longer content that must not survive\r\n");
        old.close();
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("old.txt"));
        out.BeginOutput();
        out.AddToLine("neu");
        out.OutputLine();
        out.EndOutput();
        QCOMPARE(ReadAll(path("old.txt")), Lines({"neu"}));
    }

    void pageMembersDoNothingOnFiles()
    {
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("nopages.txt"));
        out.setMarginBottom(100000); // a page limit every line would pass
        out.BeginOutput();
        for (int i = 0; i < 5; ++i) {
            out.AddToLine("x");
            out.OutputLine();
            QVERIFY(!out.PageFull());
        }
        out.NewPage();
        out.PageFoot();
        out.EndOutput();
        QCOMPARE(ReadAll(path("nopages.txt")), Lines({"x", "xx", "xxx", "xxxx", "xxxxx"}));
    }

    void noTypeDoesNothing()
    {
        // Any box would fail the test.
        clsOutput out;
        out.setOutputFile(path("never.txt"));
        out.BeginOutput();
        out.ClearLine();
        out.AddToLine("abc", 5);
        out.OutputLine();
        out.PrintLine();
        out.ListTrailer();
        out.NewPage();
        out.PageFoot();
        out.setTable("Start");
        out.EndOutput();
        QVERIFY(!QFile::exists(path("never.txt")));
        QVERIFY(!out.Failed());
    }

    // A target that cannot be created is reported once; the rest of the run does nothing.
    void unwritableTargetFailsOnce_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("number");
        QTest::newRow("text under a file") << 1 << "blocker/x.txt" << "BeginOutput" << "76";
        QTest::newRow("html under a file") << 2 << "blocker/x.htm" << "BeginOutput" << "76";
        QTest::newRow("csv empty name") << 5 << "" << "BeginOutput" << "75";
        // A device is no file an export may replace: refused before any line.
        QTest::newRow("text to a device") << 1 << "/dev/full" << "BeginOutput" << "75";
        QTest::newRow("html to a device") << 2 << "/dev/full" << "BeginOutput" << "75";
    }
    void unwritableTargetFailsOnce()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, member);
        QFETCH(QString, number);
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedResponder responder;
        responder.queue(1);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(file.isEmpty() || file.startsWith('/') ? file : path(file));
        RunSampleReport(out, 3);
        out.PrintLine();
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, "clsOutput - " + member);
        QVERIFY2(responder.boxes()[0].text.startsWith(number + ", "),
                 qPrintable(responder.boxes()[0].text));
        QVERIFY(out.Failed());
    }

    // The lines reach the disk in blocks: a report far larger than one block keeps every line,
    // in order, with the umlauts of the last ones intact.
    void longReportKeepsEveryLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("text") << int(OutputText) << "";
        QTest::newRow("csv") << int(OutputCsv) << ";";
    }
    void longReportKeepsEveryLine()
    {
        QFETCH(int, type);
        QFETCH(QString, suffix);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(path("lang.txt"));
        out.setClearLineAfterOutput(true);
        out.BeginOutput();
        QStringList expected;
        for (int row = 1; row <= 5000; ++row) {
            const QString station = QString("Station Größe %1").arg(row);
            out.AddToLine(station, 24);
            out.OutputLine();
            expected << (type == OutputText ? station : station + suffix);
        }
        out.EndOutput();
        QCOMPARE(ReadAll(path("lang.txt")), Lines(expected, type == OutputCsv));
    }

    // A file that cannot be written to its end (here a size limit, as on a full disk) is
    // removed, and the one box says so in German; the export reports failure.
    void cutOffFileIsRemoved_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("text") << int(OutputText);
        QTest::newRow("html") << int(OutputHtml);
        QTest::newRow("csv") << int(OutputCsv);
    }
    void cutOffFileIsRemoved()
    {
        QFETCH(int, type);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(path("export.txt"));
        {
            FileSizeLimit limit(600);
            RunSampleReport(out, 40);
        }
        QVERIFY(out.Failed());
        QVERIFY(!QFile::exists(path("export.txt")));
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 "75, Fehler beim Zugriff auf Pfad/Datei: \"" + path("export.txt")
                     + "\" (Die Datei ist zu groß) Die unvollständige Datei wurde gelöscht.");
    }

    // A complete export whose folder cannot be forced to disk after the file took its name:
    // the file stays, and the one box says it was written but may not be safe on disk, not
    // that it was deleted.
    void folderNotForcedToDiskKeepsTheExport()
    {
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOutput out;
        out.setOutputType(OutputText);
        out.setOutputFile(path("sicher.txt"));
        {
            const FolderSyncFault fault;
            RunSampleReport(out, 40);
        }
        QVERIFY(out.Failed());
        QCOMPARE(responder.boxes().size(), 1);
        const QString text = responder.boxes()[0].text;
        QVERIFY2(text.startsWith("75, Fehler beim Zugriff auf Pfad/Datei: \"" + path("sicher.txt")
                                 + "\" (Die Datei wurde geschrieben, ist aber vielleicht nicht sicher"),
                 qPrintable(text));
        QVERIFY2(text.endsWith("fehlt dort vielleicht die neue Datei.)"), qPrintable(text));
        QVERIFY(QFileInfo(path("sicher.txt")).size() > 0);
    }

    // An export replaces a file only when it is complete. Cut off (here by a size limit, as on
    // a full disk), it leaves an existing file, a symbolic link and the file the link names
    // exactly as they were, and nothing of its own in the folder; the box says so.
    void failedExportKeepsWhatWasThere_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind"); // what stands at the export's path
        for (const auto &[type, name] : {std::pair{int(OutputText), "text"},
                                         std::pair{int(OutputHtml), "html"},
                                         std::pair{int(OutputCsv), "csv"}}) {
            QTest::addRow("%s over a file", name) << type << "file";
            QTest::addRow("%s through a link", name) << type << "link";
            QTest::addRow("%s through a link to a link", name) << type << "chain";
            QTest::addRow("%s through a link to nothing", name) << type << "dangling";
        }
    }
    void failedExportKeepsWhatWasThere()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = dir.filePath("ziel");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/Liste.txt";
        const QString exportPath = kind == "file" ? target : dir.filePath("Verweis.txt");
        const QByteArray old = "die alte Liste des Benutzers\r\n";
        if (kind != "dangling")
            WriteBytes(target, old);
        if (kind == "link" || kind == "dangling")
            QVERIFY(QFile::link(target, exportPath));
        if (kind == "chain") {
            QVERIFY(QFile::link(target, dir.filePath("Zwischen.txt")));
            QVERIFY(QFile::link(dir.filePath("Zwischen.txt"), exportPath));
        }
        const QStringList before = Entries(dir.path()) + Entries(folder);

        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(exportPath);
        {
            FileSizeLimit limit(600);
            RunSampleReport(out, 40);
        }
        QVERIFY(out.Failed());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 "75, Fehler beim Zugriff auf Pfad/Datei: \"" + exportPath
                     + "\" (Die Datei ist zu groß) Die unvollständige Datei wurde gelöscht."
                     + (kind == "dangling" ? "" : " Die bisherige Datei ist unverändert."));
        QCOMPARE(Entries(dir.path()) + Entries(folder), before);
        if (kind == "dangling")
            QVERIFY(!QFile::exists(target));
        else
            QCOMPARE(ReadAll(target), old);
        if (kind != "file")
            QVERIFY(QFileInfo(exportPath).isSymLink());
    }

    // A complete export through a link replaces the file the link names, with that file's
    // permissions; the link stays, and nothing else is left in the folder.
    void completeExportThroughALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("Liste.csv");
        const QString link = dir.filePath("Verweis.csv");
        WriteBytes(target, "alt");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(target, link));
        clsOutput out;
        out.setOutputType(OutputCsv);
        out.setOutputFile(link);
        out.BeginOutput();
        out.AddToLine("neu");
        out.OutputLine();
        out.EndOutput();
        QVERIFY(!out.Failed());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(ReadAll(target), Lines({"neu;"}, true));
        QCOMPARE(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(Entries(dir.path()), (QStringList{"Liste.csv", "Verweis.csv"}));
    }

    // Until the run ends the old file is whole; a run that never reaches EndOutput has not
    // completed and leaves it so.
    void unfinishedRunLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("Liste.txt");
        WriteBytes(target, "alt");
        {
            clsOutput out;
            out.setOutputType(OutputText);
            out.setOutputFile(target);
            out.BeginOutput();
            out.AddToLine("neu");
            out.OutputLine();
            QCOMPARE(ReadAll(target), QByteArray("alt"));
        }
        QCOMPARE(ReadAll(target), QByteArray("alt"));
        QCOMPARE(Entries(dir.path()), QStringList{"Liste.txt"});
    }

    // Every file target refuses the logbook in use and the workgroup file: the run fails
    // with the one message, and the file keeps its bytes.
    void programDatabaseIsNoTarget_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("otherPicked");
        QTest::newRow("text over the logbook") << int(OutputText) << false << false;
        QTest::newRow("html over the logbook") << int(OutputHtml) << false << false;
        QTest::newRow("csv over the workgroup file") << int(OutputCsv) << true << false;
        // Another logbook picked for the next start: the one in use is still no target.
        QTest::newRow("text over the logbook in use") << int(OutputText) << false << true;
    }
    void programDatabaseIsNoTarget()
    {
        QFETCH(int, type);
        QFETCH(bool, system);
        QFETCH(bool, otherPicked);
        for (const char *name : {"Murvex.mdb", "System.mdw"}) {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        Settings().setPathDB(path("Murvex.mdb"));
        if (otherPicked) {
            Settings().setRunPathDB(path("Murvex.mdb"));
            Settings().setPathDB(path("Neu.mdb"));
        }
        Settings().setSystemDB(path("System.mdw"));
        const QString target = path(system ? "System.mdw" : "Murvex.mdb");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        clsOutput out;
        out.setOutputType(type);
        out.setOutputFile(target);
        RunSampleReport(out, 3);
        QVERIFY(out.Failed());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 QString("Die Exportdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(ReadAll(target), QByteArray("alt"));
        Settings().setRunPathDB(QString());
        Settings().LoadOptionen();
    }
};
MURVEX_TEST(tst_clsOutputFiles)
#include "tst_clsOutputFiles.moc"
