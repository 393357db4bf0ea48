#include "TestRunner.h"

#include "logbook/clsVorgaben.h"
#include "platform/files/SettingsStore.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "startup/modGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
void setAll(clsVorgaben &v, qint32 base, const QString &frequenz, const QString &mode)
{
    v.setRufzeichen(base + 1);
    v.setDok(base + 2);
    v.setLocator(base + 3);
    v.setStation(base + 4);
    v.setAntenne(base + 5);
    v.setFrequenz(frequenz);
    v.setBetriebsart(mode);
}
}

class tst_clsVorgaben : public QObject {
    Q_OBJECT
private slots:
    void init() { DeleteSetting("Vorgaben"); }

    void firstRunGivesTheDefaults()
    {
        clsVorgaben v;
        v.setAppName("Murvex");
        v.LoadVorgaben();
        QCOMPARE(v.Rufzeichen(), 0);
        QCOMPARE(v.Dok(), 0);
        QCOMPARE(v.Locator(), 0);
        QCOMPARE(v.Station(), 0);
        QCOMPARE(v.Antenne(), 0);
        QCOMPARE(v.Frequenz(), QString("7 MHz"));
        QCOMPARE(v.Betriebsart(), QString("SSB"));
    }

    void eachAbsentKeyGetsItsOwnDefault()
    {
        SaveSetting("Vorgaben", "Locator", "7");
        SaveSetting("Vorgaben", "Betriebsart", "CW");
        SaveSetting("vorgaben", "ANTENNE", " 3 ");
        clsVorgaben v;
        v.setAppName("Murvex");
        v.LoadVorgaben();
        QCOMPARE(v.Rufzeichen(), 0);
        QCOMPARE(v.Locator(), 7);
        QCOMPARE(v.Antenne(), 3);
        QCOMPARE(v.Frequenz(), QString("7 MHz"));
        QCOMPARE(v.Betriebsart(), QString("CW"));
    }

    void savedValuesComeBack()
    {
        clsVorgaben v;
        v.setAppName("Murvex");
        setAll(v, 11, "14 MHz", "RTTY");
        v.setStation(-4);
        QVERIFY(v.SaveVorgaben());
        QCOMPARE(GetSetting("Vorgaben", "Rufzeichen"), QString("12"));
        QCOMPARE(GetSetting("Vorgaben", "Station"), QString("-4"));

        clsVorgaben again;
        again.setAppName("Murvex");
        again.LoadVorgaben();
        QCOMPARE(again.Rufzeichen(), 12);
        QCOMPARE(again.Dok(), 13);
        QCOMPARE(again.Locator(), 14);
        QCOMPARE(again.Station(), -4);
        QCOMPARE(again.Antenne(), 16);
        QCOMPARE(again.Frequenz(), QString("14 MHz"));
        QCOMPARE(again.Betriebsart(), QString("RTTY"));
    }

    void badStoredIdStopsTheLoadAtItsKey_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("number");
        QTest::newRow("text") << "abc" << 13;
        QTest::newRow("empty") << "" << 13;
        QTest::newRow("beyond 32 bits") << "2147483648" << 6;
    }
    void badStoredIdStopsTheLoadAtItsKey()
    {
        QFETCH(QString, stored);
        QFETCH(int, number);
        SaveSetting("Vorgaben", "Rufzeichen", "5");
        SaveSetting("Vorgaben", "Dok", stored);
        SaveSetting("Vorgaben", "Locator", "6");
        SaveSetting("Vorgaben", "Frequenz", "80 m");
        clsVorgaben v;
        v.setAppName("Murvex");
        setAll(v, 100, "vorher", "vorher");
        ScriptedResponder boxes;
        boxes.queue(1);
        v.LoadVorgaben();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("clsVorgaben - LoadVorgaben"));
        QVERIFY(boxes.boxes().first().text.startsWith(QString::number(number) + ", "));
        QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
        QCOMPARE(v.Rufzeichen(), 5);
        QCOMPARE(v.Dok(), 102);
        QCOMPARE(v.Locator(), 103);
        QCOMPARE(v.Station(), 104);
        QCOMPARE(v.Antenne(), 105);
        QCOMPARE(v.Frequenz(), QString("vorher"));
        QCOMPARE(v.Betriebsart(), QString("vorher"));
    }

    void programWideInstanceIsOne()
    {
        QCOMPARE(&NewQsoDefaults(), &NewQsoDefaults());
    }

    // A settings file that cannot be written: the seven keys go to the file in one write,
    // which fails with the box naming the file, and the member reports the failure.
    void refusedWriteStopsTheSaving()
    {
        SettingsFixture::UnwritableSettingsFile unwritable;
        QVERIFY(unwritable.ready);
        clsVorgaben v;
        v.setAppName("Murvex");
        setAll(v, 11, "14 MHz", "RTTY");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        SettingsFixture::WriteRecorder recorder;
        const bool saved_ok = v.SaveVorgaben();
        unwritable.restore();
        QFile::remove(unwritable.blocker);
        QVERIFY(!saved_ok);
        QCOMPARE(recorder.keys().size(), 7);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("clsVorgaben - SaveVorgaben"));
        QCOMPARE(responder.boxes()[0].text,
                 "76, Pfad nicht gefunden: \"" + unwritable.blocker + "/Murvex.ini\"");
        QCOMPARE(responder.boxes()[0].style, Vb::Critical);
    }
};
MURVEX_TEST(tst_clsVorgaben)
#include "tst_clsVorgaben.moc"
