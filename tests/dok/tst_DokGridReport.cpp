#include "DokGridKit.h"
#include "DokReportKit.h"
#include "EngineErrors.h"
#include "TestRunner.h"

#include "output/modOutput.h"
#include "../support/ExportDialogAnswer.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTemporaryDir>

// The report of the DOK award status window's grid pages: its files for one district and for
// all of them, its pages, and the export around it.
class tst_DokGridReport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An HTML line as the output object writes it: every cell in its own font tag.
    static QString HtmlCell(int size, const QString &text)
    {
        return QString("<FONT Size=%1 Face=\"Courier New\"> %2</FONT>").arg(size).arg(text);
    }
    static QString HtmlRow(const QStringList &cells)
    {
        QString line = "<TR>";
        for (const QString &cell : cells)
            line += "<TD>" + HtmlCell(2, cell) + "</TD>";
        return line + "</TR>";
    }
    // DOK and name cells, then a separator and a right-aligned cell per column, cut and
    // padded as the HTML file holds them.
    static QString HtmlLine(const QString &dok, const QString &name, const QStringList &columns,
                            int width)
    {
        QStringList cells{dok.leftJustified(8, ' '), name.isEmpty() ? name : name.leftJustified(25, ' ')};
        for (const QString &column : columns)
            cells << " " << column.rightJustified(width, ' ');
        return HtmlRow(cells);
    }
    static QStringList HtmlFile(const QString &file, const QString &title,
                                const QString &district, const QStringList &table)
    {
        return QStringList{"<HTML>", "<HEAD>", "<TITLE>" + file + "</TITLE>", "</HEAD>", "<BODY>",
                           HtmlCell(4, title) + "<BR>", "<BR>",
                           HtmlCell(2, "Distrikt : " + district) + "<BR>",
                           HtmlCell(2, "Zeitraum : Kein Filter") + "<BR>", "<BR>",
                           "<TABLE border=0 cellpadding=2>"} +
               table + QStringList{"</TABLE>", "</BODY>", "</HTML>"};
    }

    // A district C of `count` DOKs "C-001" on, one of them worked in CW.
    static void BigDistrict(GridWorld &w, int count)
    {
        w.district(3, "C", "Oberbayern");
        for (int i = 1; i <= count; ++i)
            w.dok(QString("C-%1").arg(i, 3, 10, QChar('0')), "Ort", 3);
        w.qso("C-001", "7 MHz", "CW", "01.01.2024");
    }

    // A printer that turns its sheet: the drawing area is wider in landscape.
    class TurningPrinter : public KeptRecorder {
    public:
        TurningPrinter(QList<PageRecord> &keep, int &orientation)
            : KeptRecorder(keep), m_orientation(orientation) {}
        ~TurningPrinter() override { m_orientation = orientation(); }
        double scaleWidth() const override { return orientation() == 2 ? 16000 : 11200; }
        double height() const override { return orientation() == 2 ? 11200 : 16838; }

    private:
        int &m_orientation;
    };

private slots:
    // The fixture's district B by frequency and by mode; with all districts A-01 joins in
    // code order and the special district stays out. Counts of "7 mhz" go to "7 MHz"; a
    // frequency missing from the list ("2 m") and the code "B-2" are counted nowhere; a DOK
    // without a name has an empty name cell.
    void files_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("lines");
        const QString trailer = QString(10, ' ') + "********** Ende der Liste  **********";
        QTest::newRow("text, one district, by frequency")
            << "F" << "1" << false << ""
            << QStringList{"Dok-Stand - Gesamtübersicht nach Frequenz", "",
                           "Distrikt : B - Franken", "Zeitraum : Kein Filter", "",
                           "Dok     Ortskenner                  3,5     7    14   10m", "",
                           "B-01    Nürnberg                            3     1",
                           "B-02    Würzburg                            1           1",
                           "B-03", "", trailer};
        QTest::newRow("text, all districts, by mode, a year")
            << "B" << "1" << true << "2024"
            << QStringList{"Dok-Stand - Gesamtübersicht nach Betriebsart", "",
                           "Distrikt : Alle Distrikte", "Zeitraum : 2024", "",
                           "Dok     Ortskenner                     CW      FM     SSB", "",
                           "A-01    Karlsruhe                                       1",
                           "B-01    Nürnberg                                        4",
                           "B-02    Würzburg                                        1", "",
                           trailer};
        QTest::newRow("semicolon, one district, by frequency")
            << "F" << "5" << false << ""
            << QStringList{"Dok-Stand - Gesamtübersicht nach Frequenz;", "",
                           "Distrikt : B - Franken;", "Zeitraum : Kein Filter;", "",
                           "Dok;Ortskenner; ;3,5; ;7; ;14; ;10m;", "",
                           "B-01;Nürnberg; ; ; ;3; ;1; ; ;",
                           "B-02;Würzburg; ; ; ;1; ; ; ;1;",
                           "B-03;; ; ; ; ; ; ; ; ;", "",
                           "  ********** Ende der Liste  **********;"};
        QTest::newRow("semicolon, all districts, by mode")
            << "B" << "5" << true << ""
            << QStringList{"Dok-Stand - Gesamtübersicht nach Betriebsart;", "",
                           "Distrikt : Alle Distrikte;", "Zeitraum : Kein Filter;", "",
                           "Dok;Ortskenner; ;CW; ;FM; ;SSB;", "",
                           "A-01;Karlsruhe; ; ; ; ; ;1;",
                           "B-01;Nürnberg; ;1; ; ; ;4;",
                           "B-02;Würzburg; ; ; ;1; ;1;",
                           "B-03;; ; ; ; ; ; ;", "",
                           "    ********** Ende der Liste  **********;"};
    }
    void files()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(bool, all);
        QFETCH(QString, year);
        QFETCH(QStringList, lines);
        ReportCapture capture;
        GridWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        win.cbJahr->setEditText(year);
        const QString file = m_dir.filePath(QString("grid-%1.txt").arg(QTest::currentDataTag()));
        QVERIFY(win.form.OutputGridOverview(kind, type, file, all));
        // The files a spreadsheet or browser reads begin with a byte order mark.
        ReportCapture::CompareFile(file, ReportCapture::Lines(lines, type != "1"));
        QVERIFY(w.answers.boxes().isEmpty());
    }

    void htmlFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("district");
        QTest::newRow("one district, by frequency")
            << "F" << false
            << QStringList{HtmlLine("Dok", "Ortskenner", {"3,5", "7", "14", "10m"}, 5),
                           "<TR></TR>",
                           HtmlLine("B-01", "Nürnberg", {"", "3", "1", ""}, 5),
                           HtmlLine("B-02", "Würzburg", {"", "1", "", "1"}, 5),
                           HtmlLine("B-03", "", {"", "", "", ""}, 5)}
            << "Dok-Stand - Gesamtübersicht nach Frequenz" << "B - Franken";
        QTest::newRow("all districts, by mode")
            << "B" << true
            << QStringList{HtmlLine("Dok", "Ortskenner", {"CW", "FM", "SSB"}, 7), "<TR></TR>",
                           HtmlLine("A-01", "Karlsruhe", {"", "", "1"}, 7),
                           HtmlLine("B-01", "Nürnberg", {"1", "", "4"}, 7),
                           HtmlLine("B-02", "Würzburg", {"", "1", "1"}, 7),
                           HtmlLine("B-03", "", {"", "", ""}, 7)}
            << "Dok-Stand - Gesamtübersicht nach Betriebsart" << "Alle Distrikte";
    }
    void htmlFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, all);
        QFETCH(QStringList, table);
        QFETCH(QString, title);
        QFETCH(QString, district);
        ReportCapture capture;
        GridWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        const QString file = m_dir.filePath(QString("grid-%1.htm").arg(QTest::currentDataTag()));
        QVERIFY(win.form.OutputGridOverview(kind, "2", file, all));
        ReportCapture::CompareFile(file,
                                   ReportCapture::Lines(HtmlFile(file, title, district, table), true));
    }

    // Without a DOK row (a year without QSOs, a district without DOKs) the file holds the
    // title, the filter lines and the heading; no trailer, and the result is False.
    void emptyCrosstab_data()
    {
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("year");
        QTest::newRow("a year without QSOs") << "B" << "1999";
        QTest::newRow("a district without DOKs") << "G" << "";
    }
    void emptyCrosstab()
    {
        QFETCH(QString, district);
        QFETCH(QString, year);
        ReportCapture capture;
        GridWorld w;
        DokStandWindow win;
        win.pickDistrict(district);
        win.cbJahr->setEditText(year);
        const QString file = m_dir.filePath(QString("leer-%1.txt").arg(QTest::currentDataTag()));
        QVERIFY(!win.form.OutputGridOverview("F", "1", file));
        ReportCapture::CompareFile(
            file, ReportCapture::Lines(
                      {"Dok-Stand - Gesamtübersicht nach Frequenz", "",
                       "Distrikt : " + win.cbDistrikt->currentText().trimmed(),
                       "Zeitraum : " + (year.isEmpty() ? QString("Kein Filter") : year), "",
                       "Dok     Ortskenner                  3,5     7    14   10m", ""}));
        // On paper: no trailer, no foot either.
        QVERIFY(!win.form.OutputGridOverview("F", "3"));
        QCOMPARE(capture.pages(), 1);
        QCOMPARE(capture.pageTexts(1).last(), QString("Dok     Ortskenner                  3,5     7    14   10m"));
        QVERIFY(w.answers.boxes().isEmpty());
    }

    // After a DOK line that fills the page come the foot, a new page and the heading; the
    // title and the filter lines are not repeated, and every line is bold.
    void pagesBreakAfterAFullPage()
    {
        ReportCapture capture;
        GridWorld w;
        BigDistrict(w, 150);
        DokStandWindow win;
        win.pickDistrict("C");
        QVERIFY(win.form.OutputGridOverview("B", "3"));
        QVERIFY(capture.pages() >= 2);
        const QString heading = "Dok     Ortskenner                     CW      FM     SSB";
        QCOMPARE(capture.pageTexts(1).mid(0, 4),
                 QStringList({"Dok-Stand - Gesamtübersicht nach Betriebsart",
                              "Distrikt : C - Oberbayern", "Zeitraum : Kein Filter", heading}));
        QStringList doks;
        for (int page = 1; page <= capture.pages(); ++page) {
            const QStringList texts = capture.pageTexts(page);
            if (page > 1) {
                QCOMPARE(texts.first(), heading);
                QVERIFY(!texts.contains("Dok-Stand - Gesamtübersicht nach Betriebsart"));
            }
            QCOMPARE(texts.last(), QString("Seite %1").arg(page));
            for (const QString &text : texts)
                if (text.startsWith("C-"))
                    doks << text.left(5);
        }
        QCOMPARE(doks.size(), 150);
        QCOMPARE(doks.first(), QString("C-001"));
        QCOMPARE(doks.last(), QString("C-150"));
        QVERIFY(capture.pageTexts(1).contains("C-001   Ort                             1"));
        for (const PageRecord &r : capture.records)
            if (r.kind == PageRecord::Text)
                QVERIFY2(r.fontBold, qPrintable(r.text));
    }

    // No cell falls off the paper: a table wider than the portrait page prints in landscape,
    // and one wider than that too in blocks of columns one below the other, each with the
    // DOK again. Every mode heading and every count is printed once.
    void wideTablesFitThePaper_data()
    {
        QTest::addColumn<int>("modes");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("blocks");
        QTest::newRow("3 modes fit upright") << 0 << 1 << 1;
        QTest::newRow("12 modes: landscape") << 9 << 2 << 1;
        QTest::newRow("30 modes: two blocks") << 27 << 2 << 2;
    }
    void wideTablesFitThePaper()
    {
        QFETCH(int, modes);
        QFETCH(int, orientation);
        QFETCH(int, blocks);
        QList<PageRecord> records;
        int turned = 0;
        SetPageSurfaceFactory([&](PageTarget, QSizeF) {
            return std::make_unique<TurningPrinter>(records, turned);
        });
        auto restore = qScopeGuard([] { SetPageSurfaceFactory(nullptr); });
        GridWorld w;
        QStringList names = {"CW", "FM", "SSB"};
        for (int i = 1; i <= modes; ++i) {
            const QString mode = QString("M%1").arg(i, 2, 10, QChar('0'));
            w.db.exec("INSERT INTO tblBetriebsarten (Betriebsart) VALUES ('" + mode + "')");
            w.qso("B-02", "7 MHz", mode.toLatin1().constData(), "01.02.2024");
            names << mode;
        }
        DokStandWindow win;
        win.pickDistrict("B");
        QVERIFY(win.form.OutputGridOverview("B", "3"));
        QCOMPARE(turned, orientation);
        const double right = (orientation == 2 ? 16000 : 11200) - 1000;
        QStringList headings;
        int dokLines = 0;
        int counts = 0;
        for (const PageRecord &r : records) {
            if (r.kind != PageRecord::Text)
                continue;
            QVERIFY2(r.x + r.text.size() * r.fontSize * 12 <= right + 0.5, qPrintable(r.text));
            if (r.text.startsWith("Dok "))
                headings << r.text.split(' ', Qt::SkipEmptyParts).mid(1);
            if (r.text.startsWith("B-02")) {
                ++dokLines;
                counts += int(r.text.split(' ', Qt::SkipEmptyParts).count("1"));
            }
        }
        headings.removeAll("Ortskenner");
        // The modes stand in alphabetical order.
        names.sort();
        QCOMPARE(headings, names);
        QCOMPARE(dokLines, blocks);
        // B-02 has one QSO in FM, one in SSB and one in each added mode.
        QCOMPARE(counts, 2 + modes);
    }

    // When the last DOK line fills the page, the next page holds the heading, the end of the
    // list and the foot only.
    void lastLineFillsThePage()
    {
        int perPage = 0;
        {
            ReportCapture capture;
            GridWorld w;
            BigDistrict(w, 150);
            DokStandWindow win;
            win.pickDistrict("C");
            QVERIFY(win.form.OutputGridOverview("F", "3"));
            for (const QString &text : capture.pageTexts(1))
                perPage += text.startsWith("C-") ? 1 : 0;
        }
        QVERIFY(perPage > 10);
        ReportCapture capture;
        GridWorld w;
        BigDistrict(w, perPage);
        DokStandWindow win;
        win.pickDistrict("C");
        QVERIFY(win.form.OutputGridOverview("F", "3"));
        QCOMPARE(capture.pages(), 2);
        const QStringList second = capture.pageTexts(2);
        QCOMPARE(second.size(), 4);
        QCOMPARE(second[0], QString("Dok     Ortskenner                  3,5     7    14   10m"));
        QCOMPARE(second[1], QString("********** Ende der Liste  **********"));
        QCOMPARE(second[3], QString("Seite 2"));
    }

    // Without a district nothing is written, also when all districts are asked for.
    void noDistrictChosen_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("one district") << false;
        QTest::newRow("all districts") << true;
    }
    void noDistrictChosen()
    {
        QFETCH(bool, all);
        ReportCapture capture;
        GridWorld w;
        DokStandWindow win;
        win.show();
        w.answers.queue(Vb::OK);
        const QString file = m_dir.filePath("nichts.txt");
        QVERIFY(!win.form.OutputGridOverview("F", "1", file, all));
        QCOMPARE(w.takeTexts(), QStringList{QString("Sie müssen erst einen Distrikt auswählen !!!")});
        QCOMPARE(w.answers.boxes().size(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(win.cbDistrikt));
        QVERIFY(!QFile::exists(file));
    }

    void unreadableFileEndsTheReport()
    {
        ReportCapture capture;
        GridWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        Settings().setRunPathDB(w.db.folder() + "fehlt.mdb");
        w.answers.queue(Vb::OK);
        const QString file = m_dir.filePath("fehler.txt");
        QVERIFY(!win.form.OutputGridOverview("B", "1", file));
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(w.answers.boxes()[0].title, QCoreApplication::applicationName());
        QVERIFY(!QFile::exists(file));
    }

    // The export of the grid page: its title by kind, the box "Alle Distrikte ausgeben", and
    // the file opened only after a report that was written to its end.
    void exportCommand_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("district");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("opened");
        QTest::newRow("text by frequency") << 1 << "Text" << false << false << true << "" << true;
        QTest::newRow("csv by mode, all districts")
            << 2 << "Text/CSV" << true << false << true << "" << true;
        QTest::newRow("html") << 2 << "Html" << false << false << true << "" << true;
        QTest::newRow("no format") << 1 << "" << false << false << true << "" << false;
        QTest::newRow("cancelled") << 2 << "Text" << false << true << true << "" << false;
        QTest::newRow("no district, all districts")
            << 1 << "Text" << true << false << false << "" << false;
        QTest::newRow("empty crosstab") << 1 << "Text" << false << false << true << "1999" << false;
    }
    void exportCommand()
    {
        QFETCH(int, tab);
        QFETCH(QString, format);
        QFETCH(bool, tick);
        QFETCH(bool, cancel);
        QFETCH(bool, district);
        QFETCH(QString, year);
        QFETCH(bool, opened);
        ReportCapture capture;
        GridWorld w;
        Settings().setOpenAfterExport(true);
        DokStandWindow win;
        win.pickDistrict("B");
        win.TabStrip->setCurrentIndex(tab);
        if (!district) {
            win.cbDistrikt->setCurrentIndex(-1);
            w.answers.queue(Vb::OK);
        }
        win.cbJahr->setEditText(year);
        const QString file = m_dir.filePath("export-" + QString(QTest::currentDataTag()));
        QString option;
        if (cancel) {
            CancelExportDialog();
        } else {
            AnswerExportDialog(format, file, [&](QWidget *dialog) {
                auto *box = dialog->findChild<QCheckBox *>("chkOption1");
                option = box->isVisibleTo(dialog) ? box->text() : QString();
                box->setChecked(tick);
            });
        }
        win.form.findChild<QPushButton *>("btnExportG")->click();
        QCOMPARE(OutputTitle, tab == 1 ? QString("Dok-Stand nach Frequenz")
                                       : QString("Dok-Stand nach Betriebsart"));
        if (!cancel)
            QCOMPARE(option, QString("Alle Distrikte ausgeben"));
        QCOMPARE(capture.opened.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(capture.opened[0].program, file);
            const QString text = QString::fromUtf8(ReportCapture::ReadAll(file));
            QCOMPARE(text.contains("Alle Distrikte"), tick);
            QVERIFY(text.contains(tab == 1 ? "nach Frequenz" : "nach Betriebsart"));
        } else if (!district || cancel || format.isEmpty()) {
            QVERIFY(!QFile::exists(file));
        }
        if (!district)
            QCOMPARE(w.takeTexts(),
                     QStringList{QString("Sie müssen erst einen Distrikt auswählen !!!")});
    }
};

MURVEX_TEST(tst_DokGridReport)
#include "tst_DokGridReport.moc"
