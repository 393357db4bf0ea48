#include "TestRunner.h"

#include "platform/ChartControl.h"
#include "platform/Errors.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QLegend>
#include <QLineSeries>
#include <QMimeData>
#include <QTest>

namespace {
void fill(ChartControl &chart, const QList<double> &values, const QStringList &labels = {})
{
    chart.setColumnCount(1);
    chart.setRowCount(int(values.size()));
    for (int r = 1; r <= values.size(); ++r) {
        chart.setRow(r);
        chart.setData(values[r - 1]);
        chart.setRowLabel(labels.isEmpty() ? QString::number(r) : labels[r - 1]);
    }
}

QList<QPointF> linePoints(QAbstractSeries *series)
{
    if (auto *area = qobject_cast<QAreaSeries *>(series))
        return area->upperSeries()->points();
    return qobject_cast<QXYSeries *>(series)->points();
}
}

class tst_ChartControl : public QObject {
    Q_OBJECT
private slots:
    void codesGiveTheirSeriesKind_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("threeD");
        QTest::newRow("3D bars") << 0 << int(QAbstractSeries::SeriesTypeBar) << true;
        QTest::newRow("2D bars") << 1 << int(QAbstractSeries::SeriesTypeBar) << false;
        QTest::newRow("3D line") << 2 << int(QAbstractSeries::SeriesTypeLine) << true;
        QTest::newRow("2D line") << 3 << int(QAbstractSeries::SeriesTypeLine) << false;
        QTest::newRow("3D area") << 4 << int(QAbstractSeries::SeriesTypeArea) << true;
        QTest::newRow("2D area") << 5 << int(QAbstractSeries::SeriesTypeArea) << false;
        QTest::newRow("3D steps") << 6 << int(QAbstractSeries::SeriesTypeLine) << true;
        QTest::newRow("2D steps") << 7 << int(QAbstractSeries::SeriesTypeLine) << false;
    }
    void codesGiveTheirSeriesKind()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(bool, threeD);
        ChartControl chart;
        chart.resize(313, 305);
        fill(chart, {4, 1, 3});
        chart.setChartType(code);
        QCOMPARE(chart.chartType(), code);
        QCOMPARE(chart.isThreeDimensional(), threeD);
        QAbstractSeries *front = chart.series();
        QVERIFY(front);
        QCOMPARE(int(front->type()), kind);
        // The depth look is drawn behind the front: the bars' back faces, or a shaded
        // ribbon behind a line, steps or an area.
        const QList<QAbstractSeries *> all = chart.chart()->series();
        QCOMPARE(all.size(), threeD ? 2 : 1);
        QCOMPARE(all.last(), front);
        if (threeD)
            QCOMPARE(int(all.first()->type()), int(QAbstractSeries::SeriesTypeArea));
        if (kind == int(QAbstractSeries::SeriesTypeBar)) {
            QBarSet *set = qobject_cast<QBarSeries *>(front)->barSets().value(0);
            QCOMPARE(set->count(), 3);
            QCOMPARE(set->at(0), 4.0);
            QCOMPARE(set->at(2), 3.0);
            QCOMPARE(set->brush().gradient() != nullptr, threeD);
        } else if (code == 3 || code == 2 || code == 5 || code == 4) {
            QCOMPARE(linePoints(front),
                     (QList<QPointF>{{0, 4}, {1, 1}, {2, 3}}));
        }
    }

    void otherCodesAndCellsAreRefused()
    {
        ChartControl chart;
        fill(chart, {1, 2});
        for (int code : {-1, 8}) {
            try {
                chart.setChartType(code);
                QFAIL("code accepted");
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), 380);
            }
        }
        QCOMPARE(chart.chartType(), int(ChartControl::Bar2d));
        QVERIFY_THROWS_EXCEPTION(MurvexError, chart.setRow(0));
        QVERIFY_THROWS_EXCEPTION(MurvexError, chart.setRow(3));
        QVERIFY_THROWS_EXCEPTION(MurvexError, chart.setColumn(2));
        QVERIFY_THROWS_EXCEPTION(MurvexError, chart.value(3));
        QVERIFY_THROWS_EXCEPTION(MurvexError, chart.setRowCount(-1));
    }

    void rowsKeepValuesAndLabelsByPosition()
    {
        ChartControl chart;
        chart.resize(313, 305);
        fill(chart, {5, 7, 2}, {"40 m", "40 m", "20 m"});
        chart.setShowLegend(false);
        QCOMPARE(chart.rowCount(), 3);
        QCOMPARE(chart.columnCount(), 1);
        chart.setRow(2);
        QCOMPARE(chart.data(), 7.0);
        QCOMPARE(chart.rowLabel(), QString("40 m"));
        QCOMPARE(chart.value(1), 5.0);
        QCOMPARE(chart.label(3), QString("20 m"));
        // Equal labels stay two rows, each with its own place and label.
        QCOMPARE(chart.slotCount(), 3);
        const auto labels = chart.axisLabels();
        QCOMPARE(labels.size(), size_t(3));
        QCOMPARE(labels[0], std::make_pair(QString("40 m"), 0.0));
        QCOMPARE(labels[1], std::make_pair(QString("40 m"), 1.0));
        QVERIFY(!chart.chart()->legend()->isVisible());

        // More rows keep the old ones; fewer drop the last.
        chart.setRowCount(4);
        QCOMPARE(chart.value(2), 7.0);
        QCOMPARE(chart.value(4), 0.0);
        QCOMPARE(chart.label(4), QString());
        chart.setRowCount(1);
        QCOMPARE(chart.label(1), QString("40 m"));

        chart.clear();
        QCOMPARE(chart.rowCount(), 0);
        QVERIFY(!chart.series());
        QVERIFY(chart.chart()->series().isEmpty());
    }

    // Each value is held across its place and changes at the boundary to the next.
    void stepsHoldEachValueAcrossItsPlace()
    {
        ChartControl chart;
        fill(chart, {1, 3, 2});
        chart.setChartType(ChartControl::Step2d);
        QCOMPARE(linePoints(chart.series()),
                 (QList<QPointF>{{-0.5, 1}, {0.5, 1}, {0.5, 3}, {1.5, 3}, {1.5, 2}, {2.5, 2}}));
    }

    // Thousands of rows: every row keeps its value, the drawing groups neighbouring rows and
    // still reaches the highest value, and the axis labels a readable subset in row order.
    void manyRowsDrawInGroupsWithAReadableAxis()
    {
        ChartControl chart;
        chart.resize(313, 305);
        QList<double> values;
        QStringList labels;
        for (int i = 0; i < 10000; ++i) {
            values << (i == 7777 ? 500 : i % 17);
            labels << QString("L%1").arg(i, 5, 10, QChar('0'));
        }
        fill(chart, values, labels);
        QCOMPARE(chart.value(7778), 500.0);
        QVERIFY(chart.slotCount() <= 600);
        QVERIFY(chart.slotCount() >= 300);
        QBarSet *set = qobject_cast<QBarSeries *>(chart.series())->barSets().value(0);
        QCOMPARE(set->count(), chart.slotCount());
        double highest = 0;
        for (int i = 0; i < set->count(); ++i)
            highest = std::max(highest, set->at(i));
        QCOMPARE(highest, 500.0);

        const auto axis = chart.axisLabels();
        QVERIFY(axis.size() >= 2);
        QVERIFY(axis.size() <= 10);
        QCOMPARE(axis.front().first, QString("L00000"));
        for (size_t i = 1; i < axis.size(); ++i) {
            QVERIFY(axis[i].first > axis[i - 1].first);
            QVERIFY(axis[i].second > axis[i - 1].second);
        }

        // A line keeps the lowest and highest point of each group.
        chart.setChartType(ChartControl::Line2d);
        double top = 0;
        for (const QPointF &p : linePoints(chart.series()))
            top = std::max(top, p.y());
        QCOMPARE(top, 500.0);
    }

    void copyPutsOnlyThePictureOnTheClipboard()
    {
        ChartControl chart;
        chart.resize(313, 305);
        fill(chart, {2, 5});
        QGuiApplication::clipboard()->setText("vorher");
        const QImage picture = chart.EditCopy();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), chart.size());
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QVERIFY(!data->hasText());
    }
};

MURVEX_TEST(tst_ChartControl)
#include "tst_ChartControl.moc"
