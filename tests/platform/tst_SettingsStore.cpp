#include "TestRunner.h"

#include "platform/SettingsStore.h"

#include <QTest>

class tst_SettingsStore : public QObject {
    Q_OBJECT
private slots:
    void missingKeyGivesDefault()
    {
        QCOMPARE(GetSetting("Parameter", "Nothing", "dflt"), QString("dflt"));
        SaveSetting("Parameter", "Empty", "");
        QCOMPARE(GetSetting("Parameter", "Empty", "dflt"), QString(""));
    }
    void namesMatchWithoutCase()
    {
        SaveSetting("Engines\\Jet", "SystemDB", "a");
        QCOMPARE(GetSetting("engines\\JET", "systemdb"), QString("a"));
        SaveSetting("ENGINES\\jet", "SYSTEMDB", "b");
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("b"));
        DeleteSetting("engines\\jet", "systemDB");
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB", "gone"), QString("gone"));
    }
    void commaValueComesBackWhole()
    {
        SaveSetting("Parameter", "List", "a,b,c");
        QCOMPARE(GetSetting("Parameter", "List"), QString("a,b,c"));
    }
};
MURVEX_TEST(tst_SettingsStore)
#include "tst_SettingsStore.moc"
