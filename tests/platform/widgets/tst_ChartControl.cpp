#include "DrawnChartLabels.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/widgets/ChartControl.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLegend>
#include <QLineSeries>
#include <QMimeData>
#include <QTest>
#include <QValueAxis>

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

// What a series draws, in the chart's coordinates: the rectangle its geometry spans (every
// point, or every bar) and the width of its pen, which reaches half beyond that rectangle.
struct Drawn {
    QRectF geometry;
    double pen = 0;
};

Drawn drawnBounds(QChart *chart, QAbstractSeries *series)
{
    QList<QPointF> points;
    Drawn drawn;
    if (auto *bars = qobject_cast<QBarSeries *>(series)) {
        // Bars of all sets stand side by side in the bar width of their slot.
        const QList<QBarSet *> sets = bars->barSets();
        const double width = bars->barWidth() / double(sets.size());
        for (qsizetype c = 0; c < sets.size(); ++c) {
            for (int s = 0; s < sets[c]->count(); ++s) {
                const double left = s - bars->barWidth() / 2 + double(c) * width;
                points << QPointF(left, 0) << QPointF(left + width, sets[c]->at(s));
            }
            if (sets[c]->pen().style() != Qt::NoPen)
                drawn.pen = std::max(drawn.pen, sets[c]->pen().widthF());
        }
    } else if (auto *area = qobject_cast<QAreaSeries *>(series)) {
        points = area->upperSeries()->points();
        if (area->lowerSeries())
            points << area->lowerSeries()->points();
        else
            for (const QPointF &p : area->upperSeries()->points())
                points << QPointF(p.x(), 0);
        drawn.pen = area->pen().widthF();
    } else if (auto *line = qobject_cast<QXYSeries *>(series)) {
        points = line->points();
        drawn.pen = line->pen().widthF();
    }
    QPolygonF mapped;
    for (const QPointF &p : points)
        mapped << chart->mapToPosition(p, series);
    drawn.geometry = mapped.boundingRect();
    return drawn;
}

QString describe(const Drawn &drawn, const QRectF &plot)
{
    auto text = [](const QRectF &r) {
        return QString("(%1, %2 .. %3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    };
    return QString("drawn %1 with pen %2, plot %3")
        .arg(text(drawn.geometry)).arg(drawn.pen).arg(text(plot));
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

    // The tallest group of every chart type lies whole inside the plot, with its pen and,
    // in the three-dimensional types, its depth: the value axis leaves room above it.
    void tallestGroupLiesWholeInsideThePlot_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("labels");
        const QList<double> quarters{1, 1, 1, 1, 2, 10};
        const char *names[] = {"3D bars", "2D bars", "3D line", "2D line",
                               "3D area", "2D area", "3D steps", "2D steps"};
        for (int code = ChartControl::Bar3d; code <= ChartControl::Step2d; ++code)
            QTest::newRow(names[code]) << code << quarters << QStringList();
        // Many rows, drawn in groups: the group holding the highest row is the tallest.
        QList<double> many(2000, 3.0);
        many[1234] = 50;
        QTest::newRow("3D bars, grouped rows") << int(ChartControl::Bar3d) << many << QStringList();
        QTest::newRow("3D line, grouped rows") << int(ChartControl::Line3d) << many << QStringList();
        // Below zero the lowest value needs its room as well.
        QTest::newRow("2D line below zero") << int(ChartControl::Line2d)
                                            << QList<double>{-10, 4, 2} << QStringList();
        // Labels turned to fit take more of the chart's height, and the plot less.
        QStringList days;
        for (int d = 1; d <= 12; ++d)
            days << QString("%1.01.2024").arg(d, 2, 10, QChar('0'));
        const QList<double> twelve{1, 1, 1, 1, 2, 10, 1, 1, 3, 1, 1, 1};
        QTest::newRow("3D bars, turned labels") << int(ChartControl::Bar3d) << twelve << days;
        QTest::newRow("3D steps, turned labels") << int(ChartControl::Step3d) << twelve << days;
    }
    void tallestGroupLiesWholeInsideThePlot()
    {
        QFETCH(int, code);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, labels);
        ChartControl chart;
        chart.resize(313, 305);
        chart.setShowLegend(false);
        fill(chart, values, labels);
        chart.setChartType(code);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.refresh();
        // The plot area follows the axes' labels once the chart has been laid out anew.
        QCoreApplication::processEvents();
        QVERIFY(!chart.chart()->plotArea().isEmpty());
        const QRectF plot = chart.chart()->plotArea();
        for (QAbstractSeries *series : chart.chart()->series()) {
            const Drawn drawn = drawnBounds(chart.chart(), series);
            QVERIFY2(drawn.geometry.left() >= plot.left() - 0.5
                         && drawn.geometry.right() <= plot.right() + 0.5,
                     qPrintable(describe(drawn, plot)));
            // Steps span the plot from edge to edge, so the pen counts only upwards and
            // downwards.
            QVERIFY2(drawn.geometry.top() - drawn.pen / 2 >= plot.top() - 0.5
                         && drawn.geometry.bottom() + drawn.pen / 2 <= plot.bottom() + 0.5,
                     qPrintable(describe(drawn, plot)));
        }
    }

    // The value axis keeps readable steps (1, 2 or 5 times a power of ten, whole numbers for
    // whole values) and adds the next step only where the highest or lowest value would
    // touch its end; its labels show the steps as they are.
    void valueAxisHasReadableStepsAndRoomAtItsEnds_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("format");
        QTest::newRow("top on a step") << QList<double>{1, 1, 1, 1, 2, 10} << 0.0 << 12.0 << 7 << QString("%.0f");
        QTest::newRow("room left") << QList<double>{3, 7} << 0.0 << 8.0 << 5 << QString("%.0f");
        QTest::newRow("room as before") << QList<double>{12, 37} << 0.0 << 40.0 << 5 << QString("%.0f");
        QTest::newRow("one QSO") << QList<double>{1, 1} << 0.0 << 2.0 << 3 << QString("%.0f");
        QTest::newRow("nothing") << QList<double>{0, 0} << 0.0 << 1.0 << 2 << QString("%.0f");
        QTest::newRow("thousands") << QList<double>{400, 2000} << 0.0 << 2500.0 << 6 << QString("%.0f");
        QTest::newRow("fractions") << QList<double>{0.3, 0.5} << 0.0 << 0.6 << 7 << QString("%.1f");
        QTest::newRow("below zero") << QList<double>{-10, 4} << -15.0 << 5.0 << 5 << QString("%.0f");
    }
    void valueAxisHasReadableStepsAndRoomAtItsEnds()
    {
        QFETCH(QList<double>, values);
        ChartControl chart;
        chart.resize(313, 305);
        fill(chart, values);
        for (int code : {int(ChartControl::Bar3d), int(ChartControl::Line2d)}) {
            chart.setChartType(code);
            chart.refresh();
            const QList<QAbstractAxis *> axes = chart.chart()->axes(Qt::Vertical);
            QCOMPARE(axes.size(), 1);
            auto *axis = qobject_cast<QValueAxis *>(axes.first());
            QVERIFY(axis);
            QTEST(axis->min(), "min");
            QTEST(axis->max(), "max");
            QTEST(axis->tickCount(), "ticks");
            QTEST(axis->labelFormat(), "format");
        }
    }

    // At the size the chart has in the statistics window every category of six quarters or
    // five bands gets its label, whole and apart from the others, in every chart type.
    void everyCategoryIsLabelledWhereLabelsFit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("labels");
        const QStringList quarters{"2025/1", "2025/2", "2025/3", "2025/4", "2026/1", "2026/2"};
        const QStringList bands{"3,5 MHz", "7 MHz", "14 MHz", "21 MHz", "28 MHz"};
        const char *names[] = {"3D bars", "2D bars", "3D line", "2D line",
                               "3D area", "2D area", "3D steps", "2D steps"};
        for (int code = ChartControl::Bar3d; code <= ChartControl::Step2d; ++code) {
            QTest::addRow("%s, six quarters", names[code]) << code << quarters;
            QTest::addRow("%s, five bands", names[code]) << code << bands;
        }
        // Equal labels stay two labels; characters that mean something in markup are text.
        QTest::newRow("equal labels, markup characters")
            << int(ChartControl::Bar2d) << QStringList{"40 m", "40 m", "<b>", "A&B"};
        // Equal labels in two lines stay two lines high.
        QTest::newRow("equal labels in two lines")
            << int(ChartControl::Bar2d)
            << QStringList{"3,5 MHz", "3,5 MHz", "14 MHz", "14 MHz", "28 MHz", "28 MHz"};
    }
    void everyCategoryIsLabelledWhereLabelsFit()
    {
        QFETCH(int, code);
        QFETCH(QStringList, labels);
        ChartControl chart;
        chart.resize(313, 305);
        chart.setShowLegend(false);
        const QList<double> values{3, 7, 1, 12, 5, 9};
        fill(chart, values.mid(0, labels.size()), labels);
        chart.setChartType(code);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const std::vector<DrawnChartLabel> drawn = DrawnRowLabels(chart);
        QCOMPARE(TextsOf(drawn), labels);
        VerifyDrawnLabelsReadable(chart, drawn);
    }

    // Where not every label fits, the chart labels every so many rows from the first, as many
    // as fit, each whole and apart from the others; where not even one fits, none is drawn
    // cut short.
    void manyCategoriesShowARegularSubset_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("atLeast");
        QStringList hours, weeks, days;
        for (int h = 0; h < 24; ++h)
            hours << QString("%1").arg(h, 2, 10, QChar('0'));
        for (int w = 1; w <= 53; ++w)
            weeks << QString("2024/%1").arg(w, 2, 10, QChar('0'));
        for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
            days << d.toString("dd.MM.yy");
        const QSize window(313, 305), small(200, 180), tiny(160, 150), tinier(140, 130);
        QTest::newRow("24 hours") << int(ChartControl::Bar2d) << hours << window << 6;
        QTest::newRow("24 hours, 3D steps") << int(ChartControl::Step3d) << hours << window << 6;
        QTest::newRow("24 hours, small") << int(ChartControl::Bar3d) << hours << small << 4;
        QTest::newRow("53 weeks") << int(ChartControl::Bar2d) << weeks << window << 6;
        QTest::newRow("53 weeks, 3D line") << int(ChartControl::Line3d) << weeks << window << 6;
        QTest::newRow("53 weeks, small") << int(ChartControl::Area2d) << weeks << small << 4;
        QTest::newRow("366 days") << int(ChartControl::Bar2d) << days << window << 6;
        QTest::newRow("six quarters, tiny") << int(ChartControl::Bar3d)
            << QStringList{"2025/1", "2025/2", "2025/3", "2025/4", "2026/1", "2026/2"} << tiny << 2;
        QTest::newRow("five bands, tiny") << int(ChartControl::Step2d)
            << QStringList{"3,5 MHz", "7 MHz", "14 MHz", "21 MHz", "28 MHz"} << tiny << 2;
        QTest::newRow("53 weeks, tinier") << int(ChartControl::Bar2d) << weeks << tinier << 0;
    }
    void manyCategoriesShowARegularSubset()
    {
        QFETCH(int, code);
        QFETCH(QStringList, labels);
        QFETCH(QSize, size);
        QFETCH(int, atLeast);
        ChartControl chart;
        chart.resize(size);
        chart.setShowLegend(false);
        QList<double> values;
        for (qsizetype i = 0; i < labels.size(); ++i)
            values << double(i * 7 % 11 + 1);
        fill(chart, values, labels);
        chart.setChartType(code);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const std::vector<DrawnChartLabel> drawn = DrawnRowLabels(chart);
        const QStringList texts = TextsOf(drawn);
        QVERIFY2(texts.size() >= atLeast, qPrintable(texts.join(", ")));
        if (!texts.isEmpty()) {
            const qsizetype stride = texts.size() > 1 ? labels.indexOf(texts[1]) : labels.size();
            QStringList regular;
            for (qsizetype r = 0; r < labels.size(); r += stride)
                regular << labels[r];
            QCOMPARE(texts, regular);
        }
        VerifyDrawnLabelsReadable(chart, drawn);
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
