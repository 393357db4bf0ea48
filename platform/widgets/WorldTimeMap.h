#pragma once
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

class QTimer;

// A world map of the time zones: the land on an equirectangular map, the night side shaded
// for the clock's present UTC, the 24 nominal zones as 15-degree bands with their offset to
// UTC and their present hour, and a line with the UTC time and date. It redraws itself at
// every full minute and needs no settings.
class WorldTimeMap : public QWidget {
    Q_OBJECT
public:
    explicit WorldTimeMap(QWidget *parent = nullptr);

    // One nominal zone: its offset to UTC in hours and its band of longitudes (west to east).
    // The band around the date line is split at both edges of the map: -12 at the west edge,
    // +12 at the east edge.
    struct ZoneBand {
        int offset;
        double west;
        double east;
    };
    static QList<ZoneBand> ZoneBands();
    // The hour of the day (0 to 23) in the zone with this offset at the given UTC instant.
    static int ZoneHour(int offset, const QDateTime &utc);

    // The point where the sun stands overhead: x the longitude, y the latitude (degrees).
    static QPointF SubsolarPoint(const QDateTime &utc);
    // True where the sun's centre stands above the horizon.
    static bool IsDaylight(double latitude, double longitude, const QDateTime &utc);
    // The line under the map: "UTC hh:nn dd.mm.yyyy".
    static QString UtcLine(const QDateTime &utc);

    // The land outlines in degrees (x longitude, y latitude), read once from the resource.
    static const QList<QPolygonF> &LandRings();
    // The same as one path (odd-even fill), in degrees.
    static const QPainterPath &LandPath();

    // Where the map itself lies in the widget.
    QRect MapArea() const;

    QSize sizeHint() const override { return {511, 345}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Waits for the next full minute of the clock, then redraws.
    void ScheduleRedraw();
    QImage NightShade(const QSize &size, const QDateTime &utc) const;
    QFont ZoneFont() const;
    int StripHeight() const;

    QTimer *m_minuteTimer = nullptr;
};
