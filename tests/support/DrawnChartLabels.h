#pragma once
#include "platform/widgets/ChartControl.h"

#include <QAbstractSeries>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <vector>

// The row labels a shown chart draws, as the chart library put them into its scene: the
// visible text items below the plot, left to right. A label written in two lines counts with
// its lines joined by a space. Settles the chart first, as a shown window does.
struct DrawnChartLabel {
    QString text;
    QRectF rect;      // in the scene, turned labels as turned
    double pointSize;
    QSizeF planned;   // as the chart measures the text in its lines, font and direction
};

inline std::vector<DrawnChartLabel> DrawnRowLabels(ChartControl &chart)
{
    chart.refresh();
    QCoreApplication::processEvents();
    QChart *drawing = chart.chart();
    const QRectF plot = drawing->mapRectToScene(drawing->plotArea());
    std::vector<DrawnChartLabel> labels;
    for (QGraphicsItem *item : drawing->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF rect = text->sceneBoundingRect();
        if (rect.top() < plot.bottom() - 1)
            continue;
        // Equal labels are kept apart by invisible characters.
        const QString plain = text->toPlainText().remove(QChar(0x200B));
        const QStringList lines = plain.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")),
                                              Qt::SkipEmptyParts);
        const ChartLabels::Style style{text->font(), lines.size() > 1, text->rotation() != 0};
        const QString shown = plain.simplified();
        labels.push_back({shown, rect, text->font().pointSizeF(), ChartLabels::Size(shown, style)});
    }
    std::sort(labels.begin(), labels.end(), [](const DrawnChartLabel &a, const DrawnChartLabel &b) {
        return a.rect.center().x() < b.rect.center().x();
    });
    return labels;
}

inline QStringList TextsOf(const std::vector<DrawnChartLabel> &labels)
{
    QStringList texts;
    for (const DrawnChartLabel &label : labels)
        texts << label.text;
    return texts;
}

// Every drawn row label is one the chart means to show, lies whole inside the chart, overlaps
// no other, stands under the middle of its row's slot, is written in 7 points or more, and
// is drawn the size the chart measured for it (not a line taller than planned).
// Call through QVERIFY-using tests.
inline void VerifyDrawnLabelsReadable(ChartControl &chart, const std::vector<DrawnChartLabel> &labels)
{
    QChart *drawing = chart.chart();
    const QRectF whole = drawing->mapRectToScene(drawing->rect());
    const std::vector<std::pair<QString, double>> axis = chart.axisLabels();
    QCOMPARE(labels.size(), axis.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const QRectF &rect = labels[i].rect;
        const QString where = QString("%1 at (%2, %3 .. %4, %5), chart (%6, %7 .. %8, %9)")
                                  .arg(labels[i].text).arg(rect.left()).arg(rect.top())
                                  .arg(rect.right()).arg(rect.bottom()).arg(whole.left())
                                  .arg(whole.top()).arg(whole.right()).arg(whole.bottom());
        QCOMPARE(labels[i].text, axis[i].first.simplified());
        QVERIFY2(whole.contains(rect), qPrintable("cut off: " + where));
        if (i > 0)
            QVERIFY2(!labels[i - 1].rect.intersects(rect),
                     qPrintable(labels[i - 1].text + " overlaps " + where));
        QVERIFY2(labels[i].pointSize >= 7, qPrintable("too small: " + where));
        const QSizeF planned = labels[i].planned;
        QVERIFY2(std::abs(rect.width() - planned.width()) <= 1
                     && std::abs(rect.height() - planned.height()) <= 1,
                 qPrintable(QString("planned %1 x %2: ").arg(planned.width())
                                .arg(planned.height()) + where));
        const double middle = drawing->mapToScene(drawing->mapToPosition(
                                                      QPointF(axis[i].second, 0), chart.series()))
                                  .x();
        QVERIFY2(std::abs(rect.center().x() - middle) <= 1.5,
                 qPrintable(QString("not under its slot at %1: ").arg(middle) + where));
    }
}
