#include "TestRunner.h"

#include "platform/core/Clock.h"
#include "platform/desktop/MemoryStatus.h"
#include "platform/widgets/WorldTimeMap.h"

#include <QPainterPath>
#include <QTest>

namespace {
QDateTime Utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}
}

// The world-time map's sun, zones and land, and the memory figures of the system window.
class tst_WorldTimeMap : public QObject {
    Q_OBJECT
private slots:
    void dayAndNight_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("day");
        const QDateTime equinoxNoon = Utc(2026, 3, 20, 12);
        const QDateTime solsticeNoon = Utc(2026, 6, 21, 12);
        QTest::newRow("equinox noon, 0/0") << equinoxNoon << 0.0 << 0.0 << true;
        QTest::newRow("equinox noon, 0/180") << equinoxNoon << 0.0 << 180.0 << false;
        QTest::newRow("equinox midnight, 0/0") << Utc(2026, 3, 20, 0) << 0.0 << 0.0 << false;
        QTest::newRow("equinox midnight, 0/-179") << Utc(2026, 3, 20, 0) << 0.0 << -179.0 << true;
        QTest::newRow("June noon, 80N/180") << solsticeNoon << 80.0 << 180.0 << true;
        QTest::newRow("June noon, 80S/0") << solsticeNoon << -80.0 << 0.0 << false;
        QTest::newRow("December noon, 80N/0") << Utc(2026, 12, 21, 12) << 80.0 << 0.0 << false;
        QTest::newRow("December noon, 80S/180") << Utc(2026, 12, 21, 12) << -80.0 << 180.0 << true;
        // Evening in Germany: at 18:00 UTC in December the sun has set, in June not yet.
        QTest::newRow("Berlin December evening") << Utc(2026, 12, 14, 18) << 52.5 << 13.4 << false;
        QTest::newRow("Berlin June evening") << Utc(2026, 6, 21, 18) << 52.5 << 13.4 << true;
    }
    void dayAndNight()
    {
        QFETCH(QDateTime, utc);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, day);
        QCOMPARE(WorldTimeMap::IsDaylight(latitude, longitude, utc), day);
    }

    void sunStandsWhereTheSeasonPutsIt()
    {
        const QPointF june = WorldTimeMap::SubsolarPoint(Utc(2026, 6, 21, 12));
        QVERIFY2(qAbs(june.y() - 23.44) < 0.3, qPrintable(QString::number(june.y())));
        QVERIFY(qAbs(june.x()) < 5.0);
        const QPointF march = WorldTimeMap::SubsolarPoint(Utc(2026, 3, 20, 12));
        QVERIFY(qAbs(march.y()) < 0.6);
        // Six hours later the sun stands a quarter turn further west.
        const QPointF evening = WorldTimeMap::SubsolarPoint(Utc(2026, 3, 20, 18));
        QVERIFY(qAbs(evening.x() - (march.x() - 90.0)) < 0.5);
        // Just before midnight it stands near the date line, east of it.
        const QPointF late = WorldTimeMap::SubsolarPoint(Utc(2026, 3, 20, 23, 59));
        QVERIFY(late.x() >= -180.0 && late.x() < 180.0);
    }

    void zoneHours_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("hour");
        QTest::newRow("UTC") << 0 << 13;
        QTest::newRow("+1") << 1 << 14;
        QTest::newRow("-5") << -5 << 8;
        QTest::newRow("+11 past midnight") << 11 << 0;
        QTest::newRow("+12") << 12 << 1;
        QTest::newRow("-12") << -12 << 1;
    }
    void zoneHours()
    {
        QFETCH(int, offset);
        QFETCH(int, hour);
        QCOMPARE(WorldTimeMap::ZoneHour(offset, Utc(2026, 12, 14, 13, 45)), hour);
    }

    void zonesCoverTheGlobeInFifteenDegreeBands()
    {
        const QList<WorldTimeMap::ZoneBand> bands = WorldTimeMap::ZoneBands();
        // 23 whole bands and the date-line band split at both edges.
        QCOMPARE(bands.size(), 25);
        QCOMPARE(bands.first().offset, -12);
        QCOMPARE(bands.first().west, -180.0);
        QCOMPARE(bands.first().east - bands.first().west, 7.5);
        QCOMPARE(bands.last().offset, 12);
        QCOMPARE(bands.last().east, 180.0);
        QCOMPARE(bands.last().east - bands.last().west, 7.5);
        for (int i = 1; i < bands.size(); ++i) {
            QCOMPARE(bands[i].west, bands[i - 1].east);
            QCOMPARE(bands[i].offset, bands[i - 1].offset + 1);
            if (i < bands.size() - 1)
                QCOMPARE(bands[i].east - bands[i].west, 15.0);
        }
        // Each band is centred on its offset's meridian.
        QCOMPARE((bands[13].west + bands[13].east) / 2, 15.0);
    }

    void utcLine()
    {
        QCOMPARE(WorldTimeMap::UtcLine(Utc(2026, 3, 5, 7, 9)), QString("UTC 07:09 05.03.2026"));
    }

    void landOutlinesPlaceTheContinents_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("land");
        QTest::newRow("Germany") << QPointF(10, 51) << true;
        QTest::newRow("Brazil") << QPointF(-50, -10) << true;
        QTest::newRow("Australia") << QPointF(134, -25) << true;
        QTest::newRow("Antarctica near the pole") << QPointF(0, -89) << true;
        QTest::newRow("Fiji, west of the date line") << QPointF(178.0, -17.8) << true;
        QTest::newRow("Chukotka, east of the date line") << QPointF(-175, 66.5) << true;
        QTest::newRow("Atlantic") << QPointF(-30, 30) << false;
        QTest::newRow("Pacific") << QPointF(-150, 0) << false;
        QTest::newRow("Caspian Sea") << QPointF(51, 42) << false;
    }
    void landOutlinesPlaceTheContinents()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, land);
        QVERIFY(WorldTimeMap::LandRings().size() > 100);
        QCOMPARE(WorldTimeMap::LandPath().contains(point), land);
    }

    void mapIsDarkerOnTheNightSide()
    {
        // 20 March, 12:00 UTC: Africa lies in the day, the Pacific in the night.
        SetClockOverride(Utc(2026, 3, 20, 12));
        WorldTimeMap map;
        map.resize(511, 345);
        const QImage picture = map.grab().toImage();
        SetClockOverride(std::nullopt);
        const QRect area = map.MapArea();
        QVERIFY(area.width() > 400);
        auto at = [&](double lon, double lat) {
            const int x = area.left() + int((lon + 180.0) / 360.0 * area.width());
            const int y = area.top() + int((90.0 - lat) / 180.0 * area.height());
            return QColor(picture.pixel(x, y)).lightness();
        };
        // Ocean at noon (Gulf of Guinea) against ocean at midnight (central Pacific).
        QVERIFY(at(0, -3) > at(-175, -3));
    }

    void memoryFiguresFromTheSystem()
    {
        const MemoryStatus status = ReadMemoryStatus();
        QVERIFY(status.totalPhys > 0);
        QVERIFY(status.availPhys <= status.totalPhys);
        QVERIFY(status.memoryLoad <= 100);
        QVERIFY(status.availPageFile <= status.totalPageFile);
        QVERIFY(status.totalVirtual > 0);
        QVERIFY(status.availVirtual > 0 && status.availVirtual < status.totalVirtual);
    }

    void memoryFiguresThroughTheSeam()
    {
        SetMemoryStatusProvider([] {
            MemoryStatus fixed;
            fixed.totalPhys = 42;
            return fixed;
        });
        QCOMPARE(ReadMemoryStatus().totalPhys, quint64(42));
        SetMemoryStatusProvider(nullptr);
        QVERIFY(ReadMemoryStatus().totalPhys != 42);
    }
};
MURVEX_TEST(tst_WorldTimeMap)
#include "tst_WorldTimeMap.moc"
