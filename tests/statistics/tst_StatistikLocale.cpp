#include "FixtureDb.h"
#include "ForeignSystemLocale.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/ChartControl.h"
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/frmStatistikQsoAllgemein.h"
#include "statistics/frmStatistikZeiten.h"

#include <QChart>
#include <QComboBox>
#include <QLabel>

#include <memory>

// The statistics windows speak German whatever the system locale: weekday names, dates on
// the chart's axis, grouped numbers and decimal commas.
class tst_StatistikLocale : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;

    static QStringList RowsOf(const ListView *list)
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
    static QString GridRow(const FlexGrid *grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(row, c);
        return cells.join('|');
    }
    static void Pick(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

private slots:
    // 1,003 QSOs at 10:00 UTC: one on Saturday 1.1.2000, 1,001 on Sunday 2.1.2000 (the first
    // with a card sent), one on Tuesday 15.2.2000.
    void init()
    {
        SettingsFixture::Clear();
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_db->exec("DELETE FROM tblLogbuch");
        m_db->insertQso({{"Datum", "01.01.2000"}, {"Zeit", "10:00:00"}});
        m_db->insertQso({{"Datum", "15.02.2000"}, {"Zeit", "10:00:00"}});
        const qint64 sunday = m_db->insertQso({{"Datum", "02.01.2000"}, {"Zeit", "10:00:00"}});
        const QString columns = m_db->scalar("SELECT group_concat(name) FROM "
                                             "pragma_table_info('tblLogbuch') WHERE pk = 0")
                                    .toString();
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                   "INSERT INTO tblLogbuch (" + columns + ") SELECT " + columns +
                   " FROM tblLogbuch, n WHERE IndexLogbuch = " + QString::number(sunday));
        m_db->exec("UPDATE tblLogbuch SET QslAb = 'B' WHERE IndexLogbuch = " +
                   QString::number(sunday));
        m_db->usePathDB();
        Settings().setSaveZeitraum(false);
        Settings().setGridInLists(false);
    }
    void cleanup() { m_db.reset(); }

    void windowsShowGermanFormats_data() { ForeignSystemLocale::AddRows(); }
    void windowsShowGermanFormats()
    {
        QFETCH(QLocale, system);
        ForeignSystemLocale started(system);
        ScriptedResponder responder;

        frmStatistikQso perDate;
        perDate.show();
        Pick(perDate.findChild<QComboBox *>("cbAuswertung"), "Qso pro Datum");
        QCOMPARE(RowsOf(perDate.findChild<ListView *>("LV")),
                 (QStringList{"Sa.|20000101|01.01.2000|0000000001|1|000,1|0,1",
                              "So.|20000102|02.01.2000|0000001001|1.001|099,8|99,8",
                              "Di.|20000215|15.02.2000|0000000001|1|000,1|0,1"}));
        QCOMPARE(perDate.findChild<QLabel *>("lblQsoSumme")->text(), QString("1.003"));
        auto *chart = perDate.findChild<ChartControl *>("MSChart");
        chart->refresh();
        QStringList axis;
        for (const auto &[text, slot] : chart->axisLabels())
            axis << text;
        QCOMPARE(axis, (QStringList{"01.01.00", "02.01.00", "15.02.00"}));
        QCOMPARE(chart->chart()->locale(), QLocale(QLocale::German, QLocale::Germany));

        frmStatistikZeiten weekdays;
        weekdays.show();
        auto *grid = weekdays.findChild<FlexGrid *>("FlexGrid");
        QCOMPARE(GridRow(grid, 0), QString("UTC|So.|Mo.|Di.|Mi.|Do.|Fr.|Sa.|Summe"));
        QCOMPARE(GridRow(grid, 11), QString("10 - 11|1001||1||||1|1003"));

        frmStatistikQsoAllgemein figures;
        figures.show();
        QCOMPARE(figures.findChild<QLabel *>("lblQsoGesamt")->text(), QString("1.003"));
        QCOMPARE(figures.findChild<QLabel *>("lblPrzQsoGesamt")->text(), QString("100,00%"));
        QCOMPARE(figures.findChild<QLabel *>("lblQslOffen")->text(), QString("1.002"));
        QCOMPARE(figures.findChild<QLabel *>("lblPrzQslOffen")->text(), QString("99,90%"));
        QVERIFY(responder.boxes().isEmpty());
    }
};
MURVEX_TEST(tst_StatistikLocale)
#include "tst_StatistikLocale.moc"
