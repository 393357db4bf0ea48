#include "platform/widgets/WorldTimeMap.h"

#include "platform/core/Clock.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>
#include <QTimer>

#include <cmath>
#include <numbers>

// The outlines live in the static library; nothing would pull them into the program unless
// they are registered by name once.
static void RegisterWorldMapResource()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(worldmap);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

const QColor kOcean(36, 78, 128);
const QColor kLand(132, 168, 96);
const QColor kCoast(70, 100, 50);
const QColor kNight(0, 0, 30, 120);
const QColor kZoneLine(255, 255, 255, 70);

double NormalisedLongitude(double longitude)
{
    double lon = std::fmod(longitude + 180.0, 360.0);
    if (lon < 0)
        lon += 360.0;
    return lon - 180.0;
}

// The sun's declination (radians) and the equation of time (minutes) for an instant, after
// the usual Fourier series of the fractional year.
struct SolarAngles {
    double declination;
    double equationOfTime;
};

SolarAngles AnglesAt(const QDateTime &utcInstant)
{
    const QDateTime utc = utcInstant.toUTC();
    const double hours = utc.time().msecsSinceStartOfDay() / 3'600'000.0;
    const int daysInYear = utc.date().daysInYear();
    const double gamma =
        2.0 * std::numbers::pi / daysInYear * (utc.date().dayOfYear() - 1 + (hours - 12.0) / 24.0);
    const double equation =
        229.18 * (0.000075 + 0.001868 * std::cos(gamma) - 0.032077 * std::sin(gamma) -
                  0.014615 * std::cos(2 * gamma) - 0.040849 * std::sin(2 * gamma));
    const double declination =
        0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma) -
        0.006758 * std::cos(2 * gamma) + 0.000907 * std::sin(2 * gamma) -
        0.002697 * std::cos(3 * gamma) + 0.00148 * std::sin(3 * gamma);
    return {declination, equation};
}

QList<QPolygonF> ReadLand()
{
    RegisterWorldMapResource();
    QList<QPolygonF> rings;
    QFile file(QStringLiteral(":/worldmap/land-110m.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rings;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QPolygonF ring;
        for (const QStringView pair : QStringView(line).split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype comma = pair.indexOf(u',');
            if (comma < 0)
                continue;
            ring << QPointF(pair.left(comma).toInt() / 10.0, pair.mid(comma + 1).toInt() / 10.0);
        }
        if (ring.size() >= 3)
            rings << ring;
    }
    return rings;
}

} // namespace

WorldTimeMap::WorldTimeMap(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setSingleShot(true);
    connect(m_minuteTimer, &QTimer::timeout, this, [this] {
        update();
        ScheduleRedraw();
    });
    ScheduleRedraw();
}

void WorldTimeMap::ScheduleRedraw()
{
    const QTime now = ClockNowUtc().time();
    const int toNextMinute = 60'000 - (now.second() * 1000 + now.msec());
    m_minuteTimer->start(std::max(toNextMinute, 1000));
}

QList<WorldTimeMap::ZoneBand> WorldTimeMap::ZoneBands()
{
    QList<ZoneBand> bands;
    bands.append({-12, -180.0, -172.5});
    for (int offset = -11; offset <= 11; ++offset)
        bands.append({offset, offset * 15.0 - 7.5, offset * 15.0 + 7.5});
    bands.append({12, 172.5, 180.0});
    return bands;
}

int WorldTimeMap::ZoneHour(int offset, const QDateTime &utc)
{
    return ((utc.toUTC().time().hour() + offset) % 24 + 24) % 24;
}

QPointF WorldTimeMap::SubsolarPoint(const QDateTime &utc)
{
    const SolarAngles angles = AnglesAt(utc);
    const QTime time = utc.toUTC().time();
    const double hours = time.msecsSinceStartOfDay() / 3'600'000.0;
    const double longitude = -15.0 * (hours - 12.0 + angles.equationOfTime / 60.0);
    return {NormalisedLongitude(longitude), angles.declination / kDegree};
}

bool WorldTimeMap::IsDaylight(double latitude, double longitude, const QDateTime &utc)
{
    const QPointF sun = SubsolarPoint(utc);
    const double lat = latitude * kDegree;
    const double decl = sun.y() * kDegree;
    const double hourAngle = (longitude - sun.x()) * kDegree;
    const double sinAltitude =
        std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(hourAngle);
    return sinAltitude > 0.0;
}

QString WorldTimeMap::UtcLine(const QDateTime &utc)
{
    return QStringLiteral("UTC ") + utc.toUTC().toString(QStringLiteral("HH:mm dd.MM.yyyy"));
}

const QList<QPolygonF> &WorldTimeMap::LandRings()
{
    static const QList<QPolygonF> rings = ReadLand();
    return rings;
}

const QPainterPath &WorldTimeMap::LandPath()
{
    static const QPainterPath path = [] {
        QPainterPath land;
        land.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF &ring : LandRings()) {
            land.addPolygon(ring);
            land.closeSubpath();
        }
        return land;
    }();
    return path;
}

QImage WorldTimeMap::NightShade(const QSize &size, const QDateTime &utc) const
{
    QImage shade(size, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    const QPointF sun = SubsolarPoint(utc);
    const double decl = sun.y() * kDegree;
    const QRgb night = qPremultiply(kNight.rgba());
    for (int y = 0; y < size.height(); ++y) {
        const double lat = (90.0 - (y + 0.5) * 180.0 / size.height()) * kDegree;
        const double a = std::sin(lat) * std::sin(decl);
        const double b = std::cos(lat) * std::cos(decl);
        auto *line = reinterpret_cast<QRgb *>(shade.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double lon = -180.0 + (x + 0.5) * 360.0 / size.width();
            if (a + b * std::cos((lon - sun.x()) * kDegree) <= 0.0)
                line[x] = night;
        }
    }
    return shade;
}

QFont WorldTimeMap::ZoneFont() const
{
    QFont small = font();
    small.setPointSizeF(7);
    return small;
}

int WorldTimeMap::StripHeight() const { return QFontMetrics(ZoneFont()).height() + 4; }

QRect WorldTimeMap::MapArea() const
{
    // The map keeps the 2:1 shape of its projection; the zone offsets stand above it, the
    // zone hours below it and the UTC line under them, the whole block centred. A margin at
    // each side leaves room for the texts of the date line, which stand on the map's edges.
    const int strip = StripHeight();
    const int margin = QFontMetrics(ZoneFont()).horizontalAdvance(QStringLiteral("+12")) / 2 + 3;
    const int mapWidth = std::max(0, std::min(width() - 2 * margin, (height() - 4 * strip) * 2));
    const int block = strip + mapWidth / 2 + 3 * strip;
    return {(width() - mapWidth) / 2, (height() - block) / 2 + strip, mapWidth, mapWidth / 2};
}

void WorldTimeMap::paintEvent(QPaintEvent *)
{
    const QDateTime utc = ClockNowUtc().toUTC();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());

    const QFont font = ZoneFont();
    painter.setFont(font);
    const int strip = StripHeight();
    const QRect map = MapArea();
    auto xOf = [&](double lon) { return map.left() + (lon + 180.0) / 360.0 * map.width(); };

    painter.fillRect(map, kOcean);
    painter.save();
    painter.setClipRect(map);
    painter.setRenderHint(QPainter::Antialiasing);
    // Degrees to pixels: longitude -180 at the left edge, latitude 90 at the top.
    QTransform degrees;
    degrees.translate(map.left(), map.top());
    degrees.scale(map.width() / 360.0, -map.height() / 180.0);
    degrees.translate(180.0, -90.0);
    painter.setPen(QPen(kCoast, 0.6));
    painter.setBrush(kLand);
    painter.drawPath(degrees.map(LandPath()));
    painter.drawImage(map.topLeft(), NightShade(map.size(), utc));

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kZoneLine);
    for (const ZoneBand &band : ZoneBands()) {
        if (band.west > -180.0)
            painter.drawLine(QPointF(xOf(band.west), map.top()),
                             QPointF(xOf(band.west), map.bottom()));
    }
    painter.restore();

    painter.setPen(palette().color(QPalette::WindowText));
    const double above = map.top() - strip;
    const double below = map.bottom() + 1;
    for (const ZoneBand &band : ZoneBands()) {
        // The halves of the date-line band put their texts on the map's edge.
        double centre = (xOf(band.west) + xOf(band.east)) / 2;
        if (band.west <= -180.0)
            centre = xOf(-180.0);
        else if (band.east >= 180.0)
            centre = xOf(180.0);
        const QRectF cell(centre - 20, 0, 40, strip);
        const QString offset =
            band.offset > 0 ? "+" + QString::number(band.offset) : QString::number(band.offset);
        painter.drawText(cell.translated(0, above), Qt::AlignCenter, offset);
        painter.drawText(cell.translated(0, below), Qt::AlignCenter,
                         QString::number(ZoneHour(band.offset, utc)));
    }
    QFont bold = this->font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(0, map.bottom() + 1 + strip, width(), 2 * strip), Qt::AlignCenter,
                     UtcLine(utc));
}
