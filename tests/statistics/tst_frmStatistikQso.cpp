#include "DrawnChartLabels.h"
#include "FixtureDb.h"
#include "ForeignSystemLocale.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/files/SettingsStore.h"
#include "platform/widgets/ChartControl.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQso.h"

#include <QChart>
#include <QClipboard>
#include <QCursor>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const QString kInfoHeading = "Hinweis zum Suchergebnis";
const QString kNoValues = "Keine Werte für Auswertungszeitraum.";

// The user's pick in a selection box.
void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The visible cells of every row ("|" between cells, rows one per entry); the hidden sort
// columns are shown too, since they decide the order.
QStringList rowsOf(const ListView *list)
{
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->cell(r, c);
        rows << cells.join('|');
    }
    return rows;
}

QStringList headingsOf(const ListView *list)
{
    QStringList headings;
    for (int c = 0; c < list->columnCount(); ++c)
        headings << list->column(c).caption;
    return headings;
}

QStringList keysOf(const ListView *list)
{
    QStringList keys;
    for (int r = 0; r < list->rowCount(); ++r)
        keys << list->rowKey(r);
    return keys;
}
}

class tst_frmStatistikQso : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;

    struct Window {
        frmStatistikQso form;
        QComboBox *auswertung = form.findChild<QComboBox *>("cbAuswertung");
        QComboBox *zeitraum = form.findChild<QComboBox *>("cbZeitraum");
        QComboBox *typ = form.findChild<QComboBox *>("cbDiagrammTyp");
        ListView *list = form.findChild<ListView *>("LV");
        ChartControl *chart = form.findChild<ChartControl *>("MSChart");
        QLabel *summe = form.findChild<QLabel *>("lblQsoSumme");
    };


private slots:
    void init()
    {
        SettingsFixture::Clear();
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_db->exec("DELETE FROM tblLogbuch");
        m_db->addPeriod("Jahr 2000", "2000-01-01", "2000-12-31");
        m_db->addPeriod("Tag 15.02.2000", "2000-02-15", "2000-02-15");
        m_db->addPeriod("Jahr 1998", "1998-01-01", "1998-12-31");
        // Both ends of the year 2000, a QSO just before and one just after it; a frequency
        // typed in small letters, one that has no band, and a QSO without a mode.
        m_db->insertQso({{"Datum", "31.12.1999"}});
        m_db->insertQso({{"Datum", "01.01.2000"}, {"Frequenz", "7 MHz"}, {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "02.01.2000"}, {"Frequenz", "7 mhz"}, {"Betriebsart", "CW"}});
        m_db->insertQso({{"Datum", "15.02.2000"}, {"Frequenz", "14 MHz"}, {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "15.02.2000"}, {"Frequenz", "5 MHz"},
                         {"Betriebsart", DbValue::Null()}});
        m_db->insertQso({{"Datum", "31.12.2000"}, {"Frequenz", "3,5 MHz"}, {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "01.01.2001"}});
        m_db->usePathDB();
        Settings().setSaveZeitraum(false);
        Settings().setGridInLists(false);
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { m_db.reset(); }

    void loadShowsTheWindowWithOneEvaluation()
    {
        Window w;
        QCOMPARE(w.form.windowTitle(), QString("Qso-Statistiken mit Diagrammen"));
        QCOMPARE(w.auswertung->count(), 7);
        QCOMPARE(w.auswertung->currentText(), QString("Qso pro Band"));
        QCOMPARE(w.typ->count(), 8);
        QCOMPARE(w.typ->currentText(), QString("2D-Balken"));
        QVERIFY(!w.auswertung->isEditable() && !w.zeitraum->isEditable() && !w.typ->isEditable());
        QCOMPARE(w.zeitraum->currentText(), QString(" Alle Daten"));
        QCOMPARE(headingsOf(w.list), (QStringList{"Frequenz", "Band", "AnzQso", "Qso's", "AntQso", "Ant.%"}));
        // Every QSO with a known band, of all years.
        QCOMPARE(w.summe->text(), QString("6"));
        QCOMPARE(w.chart->chartType(), int(ChartControl::Bar2d));
        QCOMPARE(w.chart->rowCount(), 3);
        QVERIFY(!w.chart->showLegend());
        QVERIFY(w.form.findChild<QLabel *>("PictureBox")->isHidden());
    }

    // Evaluations × expected rows (all cells, hidden ones too), chart labels and total.
    void evaluationsCountTheirGroups_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("evaluation");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("chartLabels");
        QTest::addColumn<QString>("total");

        // "7 mhz" joins the band row "7 MHz"; the frequency without a band row is missing.
        QTest::newRow("per band")
            << "Jahr 2000" << "Qso pro Band"
            << QStringList{"3,5 MHz|80 m|0000000001|1|025,0|25,0", "7 MHz|40 m|0000000002|2|050,0|50,0",
                           "14 MHz|20 m|0000000001|1|025,0|25,0"}
            << QStringList{"SW80 m", "SW40 m", "SW20 m"}
            << QStringList{"3,5 MHz", "7 MHz", "14 MHz"} << "4";
        // A QSO without a mode: empty label and cells; the QSO without a band counts here.
        QTest::newRow("per mode")
            << "Jahr 2000" << "Qso pro Betriebsart"
            << QStringList{"|0000000001|1|020,0|20,0", "CW|0000000001|1|020,0|20,0",
                           "SSB|0000000003|3|060,0|60,0"}
            << QStringList{"SW", "SWCW", "SWSSB"} << QStringList{"", "CW", "SSB"} << "5";
        QTest::newRow("per date")
            << "Jahr 2000" << "Qso pro Datum"
            << QStringList{"Sa.|20000101|01.01.2000|0000000001|1|020,0|20,0",
                           "So.|20000102|02.01.2000|0000000001|1|020,0|20,0",
                           "Di.|20000215|15.02.2000|0000000002|2|040,0|40,0",
                           "So.|20001231|31.12.2000|0000000001|1|020,0|20,0"}
            << QStringList{"SW01.01.00", "SW02.01.00", "SW15.02.00", "SW31.12.00"}
            << QStringList{"01.01.00", "02.01.00", "15.02.00", "31.12.00"} << "5";
        // Weeks begin on Sunday; week 1 holds 1 January; 31.12.2000 is in week 54.
        QTest::newRow("per week")
            << "Jahr 2000" << "Qso pro Woche"
            << QStringList{"2000/01|0000000001|1|020,0|20,0", "2000/02|0000000001|1|020,0|20,0",
                           "2000/08|0000000002|2|040,0|40,0", "2000/54|0000000001|1|020,0|20,0"}
            << QStringList{"SW2000/01", "SW2000/02", "SW2000/08", "SW2000/54"}
            << QStringList{"2000/01", "2000/02", "2000/08", "2000/54"} << "5";
        QTest::newRow("per month")
            << "Jahr 2000" << "Qso pro Monat"
            << QStringList{"2000/01|0000000002|2|040,0|40,0", "2000/02|0000000002|2|040,0|40,0",
                           "2000/12|0000000001|1|020,0|20,0"}
            << QStringList{"SW2000/01", "SW2000/02", "SW2000/12"}
            << QStringList{"2000/01", "2000/02", "2000/12"} << "5";
        QTest::newRow("per quarter")
            << "Jahr 2000" << "Qso pro Quartal"
            << QStringList{"2000/1|0000000004|4|080,0|80,0", "2000/4|0000000001|1|020,0|20,0"}
            << QStringList{"SW2000/1", "SW2000/4"} << QStringList{"2000/1", "2000/4"} << "5";
        QTest::newRow("per year")
            << " Alle Daten" << "Qso pro Jahr"
            << QStringList{"1999|0000000001|1|014,3|14,3", "2000|0000000005|5|071,4|71,4",
                           "2001|0000000001|1|014,3|14,3"}
            << QStringList{"SW1999", "SW2000", "SW2001"} << QStringList{"1999", "2000", "2001"}
            << "7";
        QTest::newRow("one day only")
            << "Tag 15.02.2000" << "Qso pro Datum"
            << QStringList{"Di.|20000215|15.02.2000|0000000002|2|100,0|100,0"}
            << QStringList{"SW15.02.00"} << QStringList{"15.02.00"} << "2";
    }
    void evaluationsCountTheirGroups()
    {
        QFETCH(QString, period);
        QFETCH(QString, evaluation);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, chartLabels);
        QFETCH(QString, total);
        Window w;
        pick(w.zeitraum, period);
        pick(w.auswertung, evaluation);
        QStringList actual = rowsOf(w.list);
        // Which spelling of a frequency a group shows is the engine's choice.
        if (evaluation == "Qso pro Band")
            actual.replaceInStrings("7 mhz", "7 MHz");
        QCOMPARE(actual, rows);
        QCOMPARE(keysOf(w.list), keys);
        QCOMPARE(w.summe->text(), total);
        QCOMPARE(w.chart->rowCount(), int(rows.size()));
        for (int r = 1; r <= w.chart->rowCount(); ++r) {
            QCOMPARE(w.chart->label(r).replace("7 mhz", "7 MHz"), chartLabels[r - 1]);
            const QStringList cells = w.list->rows()->row(r - 1).cells;
            QCOMPARE(w.chart->value(r), QString(cells[cells.size() - 3]).remove('.').toDouble());
        }
    }

    // German weekday names, dates on the chart's axis, group separators and decimal commas,
    // whatever the locale of the system the program starts on.
    void germanFormatsWhateverTheSystemLocale_data() { ForeignSystemLocale::AddRows(); }
    void germanFormatsWhateverTheSystemLocale()
    {
        QFETCH(QLocale, system);
        ForeignSystemLocale started(system);
        m_db->copyQso(m_db->scalar("SELECT IndexLogbuch FROM tblLogbuch WHERE Datum = '2000-01-02'")
                          .toLongLong(), 1000);
        Window w;
        w.form.show();
        pick(w.zeitraum, "Jahr 2000");
        pick(w.auswertung, "Qso pro Datum");
        QCOMPARE(rowsOf(w.list),
                 (QStringList{"Sa.|20000101|01.01.2000|0000000001|1|000,1|0,1",
                              "So.|20000102|02.01.2000|0000001001|1.001|099,6|99,6",
                              "Di.|20000215|15.02.2000|0000000002|2|000,2|0,2",
                              "So.|20001231|31.12.2000|0000000001|1|000,1|0,1"}));
        QCOMPARE(w.summe->text(), QString("1.005"));
        w.chart->refresh();
        QStringList axis;
        for (const auto &[text, slot] : w.chart->axisLabels())
            axis << text;
        QCOMPARE(axis, (QStringList{"01.01.00", "02.01.00", "15.02.00", "31.12.00"}));
        QCOMPARE(w.chart->chart()->locale(), QLocale(QLocale::German, QLocale::Germany));
    }

    // The window as a user sees it: six quarters and five bands, each category with its label
    // under its bar, line, area or step, in every chart type.
    void everyQuarterAndBandHasItsLabel_data()
    {
        QTest::addColumn<QString>("evaluation");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("six quarters") << "Qso pro Quartal"
            << QStringList{"2025/1", "2025/2", "2025/3", "2025/4", "2026/1", "2026/2"};
        QTest::newRow("five bands") << "Qso pro Band"
            << QStringList{"3,5 MHz", "7 MHz", "14 MHz", "21 MHz", "28 MHz"};
    }
    void everyQuarterAndBandHasItsLabel()
    {
        QFETCH(QString, evaluation);
        QFETCH(QStringList, labels);
        m_db->exec("DELETE FROM tblLogbuch");
        const char *qsos[][2] = {{"14.03.2025", "7 MHz"},   {"01.05.2025", "14 MHz"},
                                 {"19.07.2025", "3,5 MHz"}, {"04.10.2025", "28 MHz"},
                                 {"06.01.2026", "21 MHz"},  {"28.02.2026", "7 MHz"},
                                 {"02.04.2026", "14 MHz"}};
        for (const auto &[datum, frequenz] : qsos)
            m_db->insertQso({{"Datum", datum}, {"Frequenz", frequenz}});
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        pick(w.auswertung, evaluation);
        for (int type = 0; type < w.typ->count(); ++type) {
            pick(w.typ, w.typ->itemText(type));
            const std::vector<DrawnChartLabel> drawn = DrawnRowLabels(*w.chart);
            QCOMPARE(TextsOf(drawn), labels);
            VerifyDrawnLabelsReadable(*w.chart, drawn);
        }
    }

    // An empty period: the information row, "0", and the chart emptied with the list.
    void anEmptyPeriodShowsTheInformationRow()
    {
        Window w;
        QVERIFY(w.chart->rowCount() > 0);
        pick(w.zeitraum, "Jahr 1998");
        QCOMPARE(headingsOf(w.list), QStringList{kInfoHeading});
        QCOMPARE(rowsOf(w.list), QStringList{kNoValues});
        QCOMPARE(w.list->rowKey(0), QString());
        QVERIFY(w.list->headersVisible());
        QCOMPARE(w.summe->text(), QString("0"));
        QCOMPARE(w.chart->rowCount(), 0);
        QVERIFY(!w.chart->series());
    }

    // A chart-type pick redraws the chart only: with the database gone, no query could run.
    void aChartTypePickRunsNoQuery()
    {
        Window w;
        pick(w.auswertung, "Qso pro Jahr");
        const QStringList before = rowsOf(w.list);
        Settings().setRunPathDB(m_db->folder() + "weg.mdb");
        pick(w.typ, "3D-Stufen");
        QCOMPARE(w.chart->chartType(), int(ChartControl::Step3d));
        pick(w.typ, "2D-Linie");
        QCOMPARE(w.chart->chartType(), int(ChartControl::Line2d));
        QCOMPARE(rowsOf(w.list), before);
        QCOMPARE(w.summe->text(), QString("7"));
        QCOMPARE(w.chart->rowCount(), 3);
        QCOMPARE(w.chart->value(2), 5.0);
        // A new evaluation keeps the chosen type.
        Settings().setRunPathDB(m_db->path());
        pick(w.auswertung, "Qso pro Monat");
        QCOMPARE(w.chart->chartType(), int(ChartControl::Line2d));
    }

    // A failed evaluation reports in one box under the application name; the total stays.
    void aFailedEvaluationReportsAndKeepsTheTotal()
    {
        Window w;
        Settings().setRunPathDB(m_db->folder() + "weg.mdb");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        pick(w.auswertung, "Qso pro Jahr");
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(w.summe->text(), QString("6"));
        QCOMPARE(headingsOf(w.list), (QStringList{"Jahr", "AnzQso", "Qso's", "AntQso", "Ant.%"}));
        QCOMPARE(w.list->rowCount(), 0);
    }

    // A pick runs a query that takes a while over a large logbook: the window is painted
    // first as the pick left it, under the hourglass, and the normal pointer comes back.
    void aPickRepaintsFirstUnderTheHourglass()
    {
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        struct PaintWatch : QObject {
            int underHourglass = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && QGuiApplication::overrideCursor()
                    && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
                    ++underHourglass;
                return false;
            }
        } watch;
        w.form.installEventFilter(&watch);
        pick(w.auswertung, "Qso pro Datum");
        QVERIFY(watch.underHourglass > 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(w.summe->text(), QString("7"));
    }

    // Counts of 100,000 and more sort after 99,999; the first heading's first click descends;
    // a new evaluation keeps the sort and its rows appear sorted.
    void sortingByCountsAndShares()
    {
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                   "SELECT 'DL1ABC', '7 MHz', CASE WHEN i <= 99999 THEN 'RTTY' ELSE 'AM' END, "
                   "'1990-05-01', '12:00:00', 'N', 'K' FROM n");
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                   "SELECT 'DL1ABC', '7 MHz', 'FM', '1990-05-02', '12:00:00', 'N', 'K' FROM n");
        m_db->addPeriod("Jahr 1990", "1990-01-01", "1990-12-31");
        Window w;
        pick(w.zeitraum, "Jahr 1990");
        pick(w.auswertung, "Qso pro Betriebsart");
        QCOMPARE(keysOf(w.list), (QStringList{"SWAM", "SWFM", "SWRTTY"}));
        QCOMPARE(w.summe->text(), QString("200.000"));

        w.list->headingClick(0);   // first heading, first click: descending
        QCOMPARE(keysOf(w.list), (QStringList{"SWRTTY", "SWFM", "SWAM"}));
        w.list->headingClick(2);   // "Qso's": ascending by count
        QCOMPARE(w.list->sortKey(), 1);
        QCOMPARE(keysOf(w.list), (QStringList{"SWAM", "SWRTTY", "SWFM"}));
        w.list->headingClick(2);
        QCOMPARE(keysOf(w.list), (QStringList{"SWFM", "SWRTTY", "SWAM"}));
        w.list->headingClick(4);   // "Ant.%" by the hidden share; equal shares keep their order
        QCOMPARE(w.list->sortKey(), 3);
        QCOMPARE(keysOf(w.list), (QStringList{"SWAM", "SWFM", "SWRTTY"}));
        w.list->headingClick(4);
        QCOMPARE(keysOf(w.list), (QStringList{"SWFM", "SWRTTY", "SWAM"}));

        // The rows of a new evaluation come sorted; the remembered column stays.
        pick(w.zeitraum, "Jahr 2000");
        QCOMPARE(w.list->lastHeading(), 4);
        QCOMPARE(keysOf(w.list), (QStringList{"SWSSB", "SW", "SWCW"}));
    }

    // The heading click on the real header sorts by the hidden column of "Datum".
    void clickingTheDateHeadingSortsByDate()
    {
        m_db->insertQso({{"Datum", "10.01.2000"}});
        m_db->insertQso({{"Datum", "10.01.2000"}});
        m_db->insertQso({{"Datum", "10.01.2000"}});
        Window w;
        pick(w.zeitraum, "Jahr 2000");
        pick(w.auswertung, "Qso pro Datum");
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QHeaderView *header = w.list->header();
        const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.list->sortKey(), 1);
        QCOMPARE(w.list->cell(0, 2), QString("01.01.2000"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.list->cell(0, 2), QString("31.12.2000"));
        const QPoint count(header->sectionViewportPosition(4) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, count);
        QCOMPARE(w.list->cell(w.list->rowCount() - 1, 2), QString("10.01.2000"));
    }

    void copyLeavesOnlyThePictureOnTheClipboard()
    {
        Window w;
        QGuiApplication::clipboard()->setText("alter Text");
        w.form.findChild<QPushButton *>("btnCopyDiagramm")->click();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QVERIFY(!data->hasText());
        QVERIFY(!w.form.findChild<QLabel *>("PictureBox")->pixmap().isNull());
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    }

    void thePeriodIsRememberedOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("SaveZeitraum on") << true;
        QTest::newRow("SaveZeitraum off") << false;
    }
    void thePeriodIsRememberedOnlyWhenSwitchedOn()
    {
        QFETCH(bool, save);
        Settings().setSaveZeitraum(save);
        {
            Window w;
            QCOMPARE(w.zeitraum->currentText(), QString(" Alle Daten"));
            pick(w.zeitraum, "Jahr 2000");
            w.form.reject();
        }
        QCOMPARE(GetSetting("Parameter\\Zeitraum", "frmStatistikQso", "nichts"),
                 save ? QString("Jahr 2000") : QString("nichts"));
        Window again;
        QCOMPARE(again.zeitraum->currentText(), save ? QString("Jahr 2000") : QString(" Alle Daten"));
        QCOMPARE(again.summe->text(), save ? QString("4") : QString("6"));
        QCOMPARE(again.auswertung->currentText(), QString("Qso pro Band"));
        QCOMPARE(again.typ->currentText(), QString("2D-Balken"));
    }

    // A remembered period that no longer exists: no selection, the lookup's one box during the
    // load (so exactly one evaluation ran), and no counts under an unknown name.
    void aVanishedRememberedPeriod()
    {
        Settings().setSaveZeitraum(true);
        SaveSetting("Parameter\\Zeitraum", "frmStatistikQso", "Jahr 1897");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        Window w;
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(responder.boxes()[0].title, QString("clsDaten - Zeitraum - Let"));
        QCOMPARE(w.zeitraum->currentIndex(), -1);
        QCOMPARE(rowsOf(w.list), QStringList{kNoValues});
        QCOMPARE(w.summe->text(), QString("0"));
    }
};

MURVEX_TEST(tst_frmStatistikQso)
#include "tst_frmStatistikQso.moc"
