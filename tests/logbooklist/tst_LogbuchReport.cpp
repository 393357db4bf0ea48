#include "ExportDialogAnswer.h"
#include "LogbookListKit.h"
#include "TestRunner.h"

#include "../output/SampleReport.h"
#include "logbooklist/OutputFields.h"
#include "output/modOutput.h"
#include "platform/db/SqlText.h"
#include "platform/desktop/Shell.h"
#include "platform/pages/PrinterPageSurface.h"
#include "platform/pages/RecordingPageSurface.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// The report of the logbook list: the exported files line by line, the printed and previewed
// pages through the recording surface, and the export command around it.
class tst_LogbuchReport : public QObject {
    Q_OBJECT

    // What the recording surface of the last run saw; the surface itself ends with its run.
    struct Recorded {
        QList<PageRecord> records;
        int orientation = 0;
        QList<PageRecord> of(PageRecord::Kind kind) const
        {
            QList<PageRecord> result;
            for (const PageRecord &record : records)
                if (record.kind == kind)
                    result << record;
            return result;
        }
    };
    class KeptRecorder : public RecordingPageSurface {
    public:
        KeptRecorder(double width, double height, Recorded *keep)
            : RecordingPageSurface(width, height), m_keep(keep) {}
        ~KeptRecorder() override
        {
            m_keep->records = records();
            m_keep->orientation = orientation();
        }

    private:
        Recorded *m_keep;
    };

    QTemporaryDir m_dir;
    QList<ShellCall> m_opened;
    Recorded m_pages;

    // 45 characters with the characters files must treat with care.
    static QString longRemark() { return QStringLiteral("Rapport 5;9 \"gut\" <laut> & klar, 73 + 55 ok!!"); }

    // The selection of the golden files: 7 MHz in 2020 and 2021 (DL1ABC, DL9ZZ, EA8AA), seven
    // columns, a title, two criteria set and two lines of notes.
    static void prepareGolden(LogbookListKit &kit)
    {
        kit.db.exec("UPDATE tblLogbuch SET Bemerkung1 = " + SqlLiteral(longRemark())
                    + " WHERE CallRuft = 'DL1ABC'");
        kit.db.exec("UPDATE tblLogbuch SET CqZone = '5' WHERE CallRuft = 'DL9ZZ'");
        kit.db.exec("UPDATE tblLogbuch SET QslVia = NULL WHERE CallRuft = 'EA8AA'");
        kit.open();
        kit.typeInBox("cbFrequenz", "7 MHz");
        kit.click("optOneDate");
        kit.click("chkDatumBis");
        kit.text("txtDatumVon")->setText("01.01.2020");
        kit.text("txtDatumBis")->setText("31.12.2021");
        kit.text("txtBerichtstitel")->setText("Meine Liste");
        kit.get<QPlainTextEdit>("txtNotizen")->setPlainText("Erste Zeile\nZweite Zeile");
        kit.get<QCheckBox>("chkNotizen")->setChecked(true);
        kit.tickOnly({0, 1, 2, 8, 12, 15, 17});
    }

    static QStringList criteriaLines(const QString &frequency, const QString &dates)
    {
        auto line = [](const QString &label, const QString &value) {
            return label + (value.isEmpty() ? QStringLiteral("Kein Filter") : value);
        };
        return {line("Frequenz      : ", frequency), line("Betriebsart   : ", ""),
                line("CQ-Zone       : ", ""), line("ITU-Zone      : ", ""),
                line("DOK           : ", ""), line("Locator       : ", ""),
                line("Qso-Datum     : ", dates), line("Qso-Zeit      : ", ""),
                line("Kz Qsl Ab     : ", ""), line("Qsl-Ab-Datum  : ", ""),
                line("Kz Qsl An     : ", ""), line("Qsl-An-Datum  : ", ""),
                line("OP-Name       : ", ""), line("QTH           : ", ""),
                line("Bemerkung 1   : ", ""), line("Bemerkung 2   : ", "")};
    }

    bool exportAs(LogbookListKit &kit, const QString &format, const QString &file)
    {
        AnswerExportDialog(format, file);
        kit.click("btnExport");
        return QFile::exists(file);
    }

    void installRecorder()
    {
        SetPageSurfaceFactory([this](PageTarget target, QSizeF previewPage) {
            m_pages = Recorded();
            std::unique_ptr<PageSurface> surface =
                target == PageTarget::Printer
                    ? std::make_unique<KeptRecorder>(11200, 16838, &m_pages)
                    : std::make_unique<KeptRecorder>(previewPage.width(), previewPage.height(),
                                                     &m_pages);
            return surface;
        });
    }

    static QStringList textsOfPage(const Recorded &surface, int page)
    {
        QStringList texts;
        for (const PageRecord &record : surface.of(PageRecord::Text))
            if (record.page == page)
                texts << record.text.trimmed();
        return texts;
    }

private slots:
    void init()
    {
        m_opened.clear();
        m_pages = Recorded();
        SetShellHandler([this](const ShellCall &call) {
            m_opened << call;
            return true;
        });
        installRecorder();
    }
    void cleanup() { SetPageSurfaceFactory(nullptr); }

    void textFileIsTheGolden()
    {
        LogbookListKit kit;
        prepareGolden(kit);
        Settings().setOpenAfterExport(true);
        const QString file = m_dir.filePath("liste.txt");
        QVERIFY(exportAs(kit, "Text", file));
        QCOMPARE(OutputTitle, QString("Meine Liste"));
        const QString header = "Rufzeichen    Qsl via       Datum       Qsl-Status                              "
                               "Bemerkung 1                   DOK     CQ";
        QStringList lines = {"Meine Liste", ""};
        lines << criteriaLines("7 MHz", "01.01.2020 - 31.12.2021");
        lines << "" << "Erste Zeile" << "Zweite Zeile" << header << "";
        lines << "DL1ABC        DL0QSL        01.03.2020  Qsl am 10.04.2020 direkt erhalten       "
                 "Rapport 5;9 \"gut\" <laut> & klaA-01    14";
        lines << "DL9ZZ                       31.12.2020  Qsl noch versenden !!!                  "
                 "                              B-01     5";
        lines << "EA8AA                       15.06.2021                                          "
                 "                              A[1";
        lines << "" << "Zu den angegebenen Kriterien wurden 3 Qso's gefunden." << "" << ""
              << QString(42, ' ') + "********** Ende der Liste  **********";
        QCOMPARE(ReadAll(file), Lines(lines));
        // Opened after the export, with the program of the system.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.at(0).program, file);
    }

    void csvAndHtmlFilesAreTheGolden()
    {
        LogbookListKit kit;
        prepareGolden(kit);
        kit.get<QRadioButton>("optKriterienSelektion")->setChecked(true);
        const QString csv = m_dir.filePath("liste.csv");
        QVERIFY(exportAs(kit, "Text/CSV", csv));
        QStringList lines = {"Meine Liste;", "", "Frequenz      : 7 MHz;",
                             "Qso-Datum     : 01.01.2020 - 31.12.2021;", "", "Erste Zeile;",
                             "Zweite Zeile;",
                             "Rufzeichen;Qsl via;Datum;Qsl-Status;Bemerkung 1;DOK;CQ;", "",
                             "DL1ABC;DL0QSL;01.03.2020;Qsl am 10.04.2020 direkt erhalten;"
                             "\"Rapport 5;9 \"\"gut\"\" <laut> & klar, 73 + 55 ok!!\";A-01;14;",
                             "DL9ZZ;;31.12.2020;Qsl noch versenden !!!;;B-01;5;",
                             "EA8AA;;15.06.2021;;;A[1;;", "",
                             "Zu den angegebenen Kriterien wurden 3 Qso's gefunden.;", "", ""};
        const QByteArray bytes = ReadAll(csv);
        QVERIFY2(bytes.startsWith(Lines(lines, true)), bytes.constData());
        QVERIFY(bytes.endsWith("********** Ende der Liste  **********;\r\n"));

        kit.get<QRadioButton>("optKriterienKeine")->setChecked(true);
        kit.get<QCheckBox>("chkNotizen")->setChecked(false);
        kit.tickOnly({0, 12});
        const QString html = m_dir.filePath("liste.htm");
        QVERIFY(exportAs(kit, "Html", html));
        const QString font = "<FONT Size=2 Face=\"Courier New\"> ";
        QStringList page = {"<HTML>", "<HEAD>", "<TITLE>" + html + "</TITLE>", "</HEAD>", "<BODY>",
                            "<FONT Size=4 Face=\"Courier New\"> Meine Liste</FONT><BR>", "<BR>",
                            "<TABLE border=0 cellpadding=2>",
                            "<TR><TD>" + font + "Rufzeichen    </FONT></TD><TD>" + font
                                + "Bemerkung 1                   </FONT></TD></TR>",
                            "<TR></TR>",
                            "<TR><TD>" + font + "DL1ABC        </FONT></TD><TD>" + font
                                + "Rapport 5;9 &quot;gut&quot; &lt;laut&gt; &amp; kla</FONT></TD></TR>"};
        QVERIFY2(ReadAll(html).startsWith(Lines(page, true)), ReadAll(html).constData());
        QVERIFY(ReadAll(html).endsWith(Lines({"</BODY>", "</HTML>"})));
    }

    void titleAndCriteriaChoices_data()
    {
        QTest::addColumn<bool>("printTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QStringList>("head");
        const QStringList all = criteriaLines("", "");
        QTest::newRow("no title") << false << "Titel" << "optKriterienAlle"
                                  << (QStringList{""} + all + QStringList{"", "Rufzeichen"});
        QTest::newRow("empty title text") << true << "" << "optKriterienKeine"
                                          << QStringList{"Logbuch - Liste", "", "Rufzeichen"};
        QTest::newRow("only set, none set") << true << "T" << "optKriterienSelektion"
                                            << QStringList{"T", "", "", "Rufzeichen"};
    }
    void titleAndCriteriaChoices()
    {
        QFETCH(bool, printTitle);
        QFETCH(QString, title);
        QFETCH(QString, criteria);
        QFETCH(QStringList, head);
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({0});
        kit.get<QCheckBox>("chkBerichtstitel")->setChecked(printTitle);
        kit.text("txtBerichtstitel")->setText(title);
        kit.get<QRadioButton>(criteria)->setChecked(true);
        kit.answers.queue(Vb::Yes);
        const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".txt");
        QVERIFY(exportAs(kit, "Text", file));
        // An empty title text exports as "Logbuch - Qso-Liste", whatever the title switch.
        QCOMPARE(OutputTitle, title.isEmpty() ? QString("Logbuch - Qso-Liste") : title);
        const QStringList lines = QString::fromUtf8(ReadAll(file)).split("\r\n");
        QCOMPARE(lines.mid(0, head.size()), head);
    }

    void emptyResultAndGroupedCount()
    {
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({0});
        kit.get<QRadioButton>("optKriterienKeine")->setChecked(true);
        kit.text("txtDok")->setText("X-99");
        const QString empty = m_dir.filePath("leer.txt");
        QVERIFY(exportAs(kit, "Text", empty));
        QCOMPARE(ReadAll(empty),
                 Lines({"Logbuch - Liste", "", "Rufzeichen", "", "",
                        "Zu den angegebenen Kriterien wurden keine Qso's gefunden.", "", "",
                        QString(10, ' ') + "********** Ende der Liste  **********"}));

        kit.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
                    "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
                    "CallVerkehrtMit, QslAb, QslAn, Dok) SELECT 'DF' || i, '2019-01-01', '10:00:00', "
                    "'7 MHz', 'SSB', '59', 'DE0XQZ', 'N', 'K', 'X-99' FROM n");
        const QString many = m_dir.filePath("viele.txt");
        QVERIFY(exportAs(kit, "Text", many));
        QVERIFY(ReadAll(many).contains("Zu den angegebenen Kriterien wurden 1.234 Qso's gefunden.\r\n"));
    }

    void pagesOfPrinterAndPreview_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("printer portrait") << "btnPrint" << false;
        QTest::newRow("printer landscape") << "btnPrint" << true;
        QTest::newRow("preview portrait") << "btnPreview" << false;
    }
    void pagesOfPrinterAndPreview()
    {
        QFETCH(QString, button);
        QFETCH(bool, landscape);
        LogbookListKit kit;
        kit.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                    "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
                    "CallVerkehrtMit, QslAb, QslAn) SELECT 'DF' || printf('%03d', i), '2019-01-01', "
                    "'10:00:00', '7 MHz', 'SSB', '59', 'DE0XQZ', 'N', 'K' FROM n");
        kit.open();
        kit.text("txtCallRuftOp")->setText(""); // no criterion: the question comes
        kit.tickOnly({0, 2});
        kit.text("txtBerichtstitel")->setText("Druck");
        if (landscape)
            kit.click("optLandscape");
        kit.answers.queue(Vb::Yes);
        if (button == "btnPreview")
            WhenModalShown({});
        kit.click(button);
        QVERIFY(!m_pages.records.isEmpty());
        if (button == "btnPrint")
            QCOMPARE(m_pages.orientation, landscape ? 2 : 1);
        const QList<PageRecord> texts = m_pages.of(PageRecord::Text);
        QCOMPARE(texts.first().text, QString("Druck"));
        QCOMPARE(texts.first().fontSize, 14.0);
        QVERIFY(texts.first().fontBold);
        QCOMPARE(PageFontFamily(texts.first().fontName), PageFontFamily("Courier New"));
        QCOMPARE(texts.first().x, 1000.0);
        QCOMPARE(texts.first().y, 1000.0);
        const int pages = int(m_pages.of(PageRecord::NewPage).size()) + 1;
        QVERIFY(pages >= 3);
        for (int page = 1; page <= pages; ++page) {
            const QStringList onPage = textsOfPage(m_pages, page);
            // Every page has the heading of the table and its foot.
            QVERIFY2(onPage.contains("Rufzeichen    Datum"), qPrintable(QString::number(page)));
            QVERIFY(onPage.contains("Seite " + QString::number(page)));
        }
        for (const PageRecord &record : texts)
            if (record.text.startsWith("DF"))
                QVERIFY(record.fontBold && record.fontSize == 8.0 && record.x == 1000.0);
        QVERIFY(textsOfPage(m_pages, pages).contains("********** Ende der Liste  **********"));
        QVERIFY(kit.answers.boxes().size() == 1);
    }

    // The sheet keeps the orientation the user chose, however wide the table: a table wider
    // than the sheet continues in blocks of columns, each led by the first column again, and
    // no cell runs past the right margin. With MURVEX_SCREENSHOT set to a folder, the report
    // is printed there into a PDF file as well, to look at.
    void wideTableKeepsTheChosenOrientation_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("Hochformat") << false;
        QTest::newRow("Querformat") << true;
    }
    void wideTableKeepsTheChosenOrientation()
    {
        QFETCH(bool, landscape);
        // A printer whose drawing area turns with the sheet, as a real one does.
        class TurningPrinter : public KeptRecorder {
        public:
            using KeptRecorder::KeptRecorder;
            double scaleWidth() const override { return orientation() == 2 ? 15838 : 9906; }
            double height() const override { return orientation() == 2 ? 9906 : 15838; }
        };
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            m_pages = Recorded();
            return std::make_unique<TurningPrinter>(0, 0, &m_pages);
        });
        LogbookListKit kit;
        kit.open();
        QList<int> every;
        for (int field = 0; field < OutputFieldCount; ++field)
            every << field;
        kit.tickOnly(every);
        kit.text("txtCallRuftQth")->setText("K*");
        kit.click(landscape ? "optLandscape" : "optPortrait");
        kit.click("btnPrint");

        QCOMPARE(m_pages.orientation, landscape ? 2 : 1);
        const double right = (landscape ? 15838 : 9906) - 1000;
        QStringList lines;
        for (const PageRecord &record : m_pages.of(PageRecord::Text)) {
            QVERIFY2(record.x + record.text.size() * record.fontSize * 12 <= right + 0.5,
                     qPrintable(record.text));
            lines << record.text;
        }
        // Every heading once, every QSO in each block.
        const QString all = lines.join(u'\n');
        for (int field = 1; field < OutputFieldCount; ++field) {
            const QString heading = QString::fromUtf8(OutputFieldAt(field).reportHeader);
            QVERIFY2(all.contains(heading), qPrintable(heading));
        }
        const qsizetype blocks = lines.filter(QRegularExpression("^Rufzeichen")).size();
        QVERIFY(blocks >= (landscape ? 2 : 3));
        QCOMPARE(lines.filter(QRegularExpression("^DL1ABC")).size(), blocks);
        QCOMPARE(lines.filter(QRegularExpression("^DK2XY")).size(), blocks);
        QVERIFY(lines.contains("Zu den angegebenen Kriterien wurden 2 Qso's gefunden."));

        const QString folder = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (!folder.isEmpty()) {
            const QString pdf = folder + (landscape ? "/logbuch-querformat.pdf" : "/logbuch-hochformat.pdf");
            SetPageSurfaceFactory([pdf](PageTarget, QSizeF) {
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
                return std::make_unique<PrinterPageSurface>(std::move(printer));
            });
            kit.click("btnPrint");
            QVERIFY(QFileInfo(pdf).size() > 0);
        }
    }

    void lastRowFillsThePage()
    {
        LogbookListKit kit;
        kit.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                    "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
                    "CallVerkehrtMit, QslAb, QslAn, CallRuftOp) SELECT 'DF' || printf('%03d', i), "
                    "'2019-01-01', '10:00:00', '7 MHz', 'SSB', '59', 'DE0XQZ', 'N', 'K', 'x' FROM n");
        kit.open();
        kit.tickOnly({0});
        kit.text("txtCallRuftOp")->setText("x");
        kit.get<QCheckBox>("chkBerichtstitel")->setChecked(false);
        kit.get<QRadioButton>("optKriterienKeine")->setChecked(true);
        kit.click("btnPrint");
        // The rows that fill the first page ...
        const int perPage = int(textsOfPage(m_pages, 1).filter(QRegularExpression("^DF")).size());
        QVERIFY(perPage > 10 && perPage < 150);
        // ... are all there is: the next page holds the heading and the end of the list.
        kit.db.exec(QString("DELETE FROM tblLogbuch WHERE CallRuft > 'DF%1'").arg(perPage, 3, 10, QChar('0')));
        kit.click("btnPrint");
        QCOMPARE(m_pages.of(PageRecord::NewPage).size(), 1);
        QCOMPARE(textsOfPage(m_pages, 1).filter(QRegularExpression("^DF")).size(), perPage);
        QStringList second = textsOfPage(m_pages, 2);
        second.removeAll(QString());
        QCOMPARE(second.mid(0, 3), QStringList({"Rufzeichen",
                                                QString("Zu den angegebenen Kriterien wurden %1 Qso's gefunden.").arg(perPage),
                                                "********** Ende der Liste  **********"}));
        QVERIFY(second.last() == "Seite 2");
        QVERIFY(textsOfPage(m_pages, 1).contains("Seite 1"));
    }

    void newPageAfterTheCriteria()
    {
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({0});
        kit.text("txtDok")->setText("A-01");
        kit.get<QCheckBox>("chkNeueSeite")->setChecked(true);
        kit.click("btnPrint");
        QCOMPARE(m_pages.of(PageRecord::NewPage).size(), 1);
        const QStringList first = textsOfPage(m_pages, 1);
        QVERIFY(first.contains("DOK           : A-01"));
        QVERIFY(!first.contains("Rufzeichen"));
        QVERIFY(first.contains("Seite 1"));
        QCOMPARE(textsOfPage(m_pages, 2).value(0), QString("Rufzeichen"));
        QVERIFY(textsOfPage(m_pages, 2).contains("DL1ABC"));
    }

    void exportEndsWithoutWriting()
    {
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("A-01");
        Settings().setOpenAfterExport(true);
        // Cancelled, and no format chosen: nothing written, nothing opened.
        CancelExportDialog();
        kit.click("btnExport");
        AnswerExportDialog("", m_dir.filePath("ohne-format.txt"));
        kit.click("btnExport");
        QVERIFY(!QFile::exists(m_dir.filePath("ohne-format.txt")));
        // The question declined: no file.
        kit.text("txtDok")->clear();
        kit.answers.queue(Vb::No);
        QVERIFY(!exportAs(kit, "Text", m_dir.filePath("abgelehnt.txt")));
        QVERIFY(m_opened.isEmpty());
    }

    void unwritableTargetGivesOneBoxAndOpensNothing()
    {
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("A-01");
        Settings().setOpenAfterExport(true);
        QFile blocker(m_dir.filePath("datei"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        kit.answers.queue(Vb::OK);
        AnswerExportDialog("Text", m_dir.filePath("datei/liste.txt"));
        kit.click("btnExport");
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).title, QString("clsOutput - BeginOutput"));
        QVERIFY(m_opened.isEmpty());
    }

    void errorInTheQueryShowsItsBox()
    {
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("A-01");
        Settings().setRunPathDB(m_dir.filePath("datei-fehlt/Murvex.mdb"));
        kit.answers.queue(Vb::OK);
        QVERIFY(!exportAs(kit, "Text", m_dir.filePath("nie.txt")));
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).title, QString("Murvex"));
        QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Critical));
    }
};
MURVEX_TEST(tst_LogbuchReport)
#include "tst_LogbuchReport.moc"
