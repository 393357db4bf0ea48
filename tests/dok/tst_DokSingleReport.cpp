#include "DokStandKit.h"
#include "EngineErrors.h"
#include "KeptRecorder.h"
#include "TestRunner.h"

#include "../support/ExportDialogAnswer.h"
#include "dok/DokSingleReport.h"
#include "output/modOutput.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Shell.h"
#include "platform/pages/PageSurface.h"
#include "platform/pages/RecordingPageSurface.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

// The single-district report of the DOK award status window: its files, its pages and the
// export around it.
class tst_DokSingleReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<PageRecord> m_records;
    QList<ShellCall> m_opened;

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }
    QStringList pageTexts(int page) const
    {
        QStringList texts;
        for (const PageRecord &r : m_records)
            if (r.kind == PageRecord::Text && r.page == page)
                texts << r.text.trimmed();
        return texts;
    }
    // Lines as they stand in an exported file: UTF-8, CR LF after every line.
    static QByteArray Lines(const QStringList &lines, bool byteOrderMark = false)
    {
        QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }
    // A file compared with its expected bytes line by line (so a difference names its line),
    // then as a whole.
    static void CompareFile(const QString &path, const QByteArray &expected)
    {
        const QByteArray actual = ReadAll(path);
        QCOMPARE(QString::fromUtf8(actual).split("\r\n"),
                 QString::fromUtf8(expected).split("\r\n"));
        QCOMPARE(actual, expected);
    }
    int pages() const
    {
        int last = 0;
        for (const PageRecord &r : m_records)
            last = qMax(last, r.page);
        return last;
    }

private slots:
    void init()
    {
        m_records.clear();
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            return std::make_unique<KeptRecorder>(m_records);
        });
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
        m_opened.clear();
        SetShellHandler([this](const ShellCall &call) {
            m_opened << call;
            return true;
        });
    }
    void cleanup()
    {
        SetPageSurfaceFactory(nullptr);
        SetClockOverride(std::nullopt);
    }

    // The three files of district B without filters: every catalogue DOK in code order,
    // B-07 with both confirmed spellings in date order; foreign, unconfirmed and
    // non-catalogue QSOs are not listed.
    void textFile()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        const QString file = m_dir.filePath("einzel.txt");
        QVERIFY(win.form.OutputSingleOverview("1", file));
        const QString rule(90, '-');
        CompareFile(file,
                 Lines({"Gearbeitete Doks - Einzelübersicht", "",
                        "Distrikt    : B - Franken", "Zeitraum    : Kein Filter",
                        "Frequenz    : Kein Filter", "Betriebsart : Kein Filter", "",
                        "Rufzeichen    Qsl via       Datum       Zeit   Frequenz    Betriebsart "
                        "RST  In Qso mit",
                        "",
                        "B-00      Null", "", "", rule, "",
                        "B-01      Nürnberg", "", "", rule, "",
                        "B-07      Erlangen", "",
                        "DL1A                        01.06.2023  12:00  14 MHz      CW          "
                        "59   DE0XQZ",
                        "DL1B                        01.03.2024  12:00  7 MHz       SSB         "
                        "59   DE0XQZ",
                        "", rule, "",
                        "B-A1      Ohne Nummer", "", "", rule, "", "",
                        QString(26, ' ') + "********** Ende der Liste  **********"}));
    }

    void semicolonFile()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        win.cbJahr->setEditText("2024");
        win.cbBetriebsart->setEditText("SSB");
        const QString file = m_dir.filePath("einzel.csv");
        QVERIFY(win.form.OutputSingleOverview("5", file));
        const QString rule = QString(66, '-') + ";";
        CompareFile(file,
                 Lines({"Gearbeitete Doks - Einzelübersicht;", "",
                        "Distrikt    : B - Franken;", "Zeitraum    : 2024;",
                        "Frequenz    : Kein Filter;", "Betriebsart : SSB;", "",
                        "Rufzeichen;Qsl via;Datum;Zeit;Frequenz;Betriebsart;RST;In Qso mit;", "",
                        "B-00;Null;", "", "", rule, "",
                        "B-01;Nürnberg;", "", "", rule, "",
                        "B-07;Erlangen;", "",
                        "DL1B;;01.03.2024;12:00;7 MHz;SSB;59;DE0XQZ;",
                        "", rule, "",
                        "B-A1;Ohne Nummer;", "", "", rule, "", "",
                        QString(14, ' ') + "********** Ende der Liste  **********;"},
                       true));
    }

    void htmlFile()
    {
        DokStandWorld w;
        w.db.exec("DELETE FROM tblDoks WHERE Dok IN ('B-00', 'B-A1');"
                  "UPDATE tblDoks SET Ortskenner = NULL WHERE Dok = 'B-01';");
        DokStandWindow win;
        win.pickDistrict("B");
        win.cbFrequenz->setEditText("14 MHz");
        const QString file = m_dir.filePath("einzel.htm");
        QVERIFY(win.form.OutputSingleOverview("2", file));
        auto font = [](int size, const QString &text) {
            return QString("<FONT Size=%1 Face=\"Courier New\"> %2</FONT>").arg(size).arg(text);
        };
        auto row = [&](const QStringList &cells) {
            QString line = "<TR>";
            for (const QString &cell : cells)
                line += "<TD>" + font(2, cell) + "</TD>";
            return line + "</TR>";
        };
        // Cells are cut and padded to their width; an empty cell stays empty in HTML.
        auto pad = [](const QString &text, int width) { return text.leftJustified(width, ' '); };
        const QString empty = "<TR></TR>";
        const QString qso = row({pad("DL1A", 14), "", pad("01.06.2023", 12), pad("12:00", 7),
                                 pad("14 MHz", 12), pad("CW", 12), pad("59", 5),
                                 pad("DE0XQZ", 14)});
        CompareFile(file,
                 Lines({"<HTML>", "<HEAD>", "<TITLE>" + file + "</TITLE>", "</HEAD>", "<BODY>",
                        font(4, "Gearbeitete Doks - Einzelübersicht") + "<BR>", "<BR>",
                        font(2, "Distrikt    : B - Franken") + "<BR>",
                        font(2, "Zeitraum    : Kein Filter") + "<BR>",
                        font(2, "Frequenz    : 14 MHz") + "<BR>",
                        font(2, "Betriebsart : Kein Filter") + "<BR>", "<BR>",
                        "<TABLE border=0 cellpadding=2>",
                        row({pad("Rufzeichen", 14), pad("Qsl via", 14), pad("Datum", 12),
                             pad("Zeit", 7), pad("Frequenz", 12), pad("Betriebsart", 12),
                             pad("RST", 5), pad("In Qso mit", 14)}),
                        empty,
                        row({pad("B-01", 10), ""}), empty, empty, empty,
                        row({pad("B-07", 10), pad("Erlangen", 35)}), empty, qso, empty, empty,
                        "</TABLE>", "</BODY>", "</HTML>"},
                       true));
    }

    // A district without catalogue DOKs: title, criteria, headings, trailer and foot.
    void districtWithoutDoks()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("G");
        QVERIFY(win.form.OutputSingleOverview("3"));
        const QStringList texts = pageTexts(1);
        QCOMPARE(pages(), 1);
        QCOMPARE(texts.first(), QString("Gearbeitete Doks - Einzelübersicht"));
        QVERIFY(texts.contains("Distrikt    : G -"));
        QVERIFY(texts.contains("********** Ende der Liste  **********"));
        QVERIFY(texts.contains("Seite 1"));
    }

    // Pages break after whichever line filled them: the foot, then the column headings; the
    // title is not repeated. A DOK list without any QSO breaks too.
    void longDokListBreaksPages()
    {
        DokStandWorld w;
        w.district(3, "C", "Oberbayern");
        for (int i = 1; i <= 60; ++i)
            w.dok(QString("C-%1").arg(i, 2, 10, QChar('0')), "Ort", 3);
        DokStandWindow win;
        win.pickDistrict("C");
        QVERIFY(win.form.OutputSingleOverview("3"));
        QVERIFY(pages() >= 2);
        for (int page = 2; page <= pages(); ++page) {
            QVERIFY(pageTexts(page).first().startsWith("Rufzeichen"));
            QVERIFY(!pageTexts(page).contains("Gearbeitete Doks - Einzelübersicht"));
            QVERIFY(pageTexts(page - 1).contains(QString("Seite %1").arg(page - 1)));
        }
        // Every DOK once, every line bold.
        int doks = 0;
        for (const PageRecord &r : m_records) {
            if (r.kind != PageRecord::Text)
                continue;
            QVERIFY(r.fontBold);
            if (r.text.startsWith("C-"))
                ++doks;
        }
        QCOMPARE(doks, 60);
    }

    void breakInTheMiddleOfTheQsos()
    {
        DokStandWorld w;
        for (int i = 0; i < 90; ++i)
            w.qso(qPrintable(QString("DL%1X").arg(i, 2, 10, QChar('0'))), "B-07", "B",
                  "7 MHz", "SSB", qPrintable(QDate(2020, 1, 1).addDays(i).toString("dd.MM.yyyy")));
        DokStandWindow win;
        win.pickDistrict("B");
        QVERIFY(win.form.OutputSingleOverview("3"));
        QCOMPARE(pages(), 2);
        const QStringList second = pageTexts(2);
        QVERIFY(second.first().startsWith("Rufzeichen"));
        // The list goes on with the next QSO; the DOK line is not repeated.
        QVERIFY(second.at(2).startsWith("DL"));
        QVERIFY(!second.contains("B-07      Erlangen"));
        // In date order across the break.
        QStringList calls;
        for (int page = 1; page <= 2; ++page)
            for (const QString &text : pageTexts(page))
                if (text.startsWith("DL") && text.contains("7 MHz"))
                    calls << text.section(' ', 0, 0);
        QCOMPARE(calls.size(), 91);
        QCOMPARE(calls.first(), QString("DL00X"));
        QCOMPARE(calls.last(), QString("DL1B"));
    }

    void noDistrictChosen()
    {
        DokStandWorld w;
        DokStandWindow win;
        w.answers.queue(Vb::OK);
        const QString file = m_dir.filePath("nichts.txt");
        QVERIFY(!win.form.OutputSingleOverview("1", file));
        QCOMPARE(w.takeTexts(), QStringList{QString("Sie müssen erst einen Distrikt auswählen !!!")});
        QVERIFY(!QFile::exists(file));
    }

    void unreadableFileEndsTheReport()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.pickDistrict("B");
        Settings().setRunPathDB(w.db.folder() + "fehlt.mdb");
        w.answers.queue(Vb::OK);
        const QString file = m_dir.filePath("fehler.txt");
        QVERIFY(!win.form.OutputSingleOverview("1", file));
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(w.answers.boxes()[0].title, QCoreApplication::applicationName());
        QVERIFY(!QFile::exists(file));
    }

    // The export asks for format and file, offers no option, and opens the file only after
    // the report was written.
    void exportCommand_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("district");
        QTest::addColumn<bool>("opened");
        QTest::newRow("text") << "Text" << false << true << true;
        QTest::newRow("csv") << "Text/CSV" << false << true << true;
        QTest::newRow("no format") << "" << false << true << false;
        QTest::newRow("cancelled") << "Text" << true << true << false;
        QTest::newRow("no district") << "Html" << false << false << false;
    }
    void exportCommand()
    {
        QFETCH(QString, format);
        QFETCH(bool, cancel);
        QFETCH(bool, district);
        QFETCH(bool, opened);
        DokStandWorld w;
        Settings().setOpenAfterExport(true);
        DokStandWindow win;
        if (district)
            win.pickDistrict("B");
        else
            w.answers.queue(Vb::OK);
        const QString file = m_dir.filePath("export-" + QString(QTest::currentDataTag()));
        bool optionShown = true;
        if (cancel) {
            CancelExportDialog();
        } else {
            AnswerExportDialog(format, file, [&](QWidget *dialog) {
                optionShown = dialog->findChild<QCheckBox *>("chkOption1")->isVisibleTo(dialog);
            });
        }
        win.form.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(OutputTitle, QString("Gearbeitete Doks - Einzelübersicht"));
        if (!cancel)
            QVERIFY(!optionShown);
        QCOMPARE(m_opened.size(), opened ? 1 : 0);
        QCOMPARE(QFile::exists(file), opened);
        if (opened)
            QCOMPARE(m_opened[0].program, file);
    }
};

MURVEX_TEST(tst_DokSingleReport)
#include "tst_DokSingleReport.moc"
