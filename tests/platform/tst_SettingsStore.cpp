#include "TestRunner.h"

#include "platform/Errors.h"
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
    // An empty section names no section: deleting it must not wipe the whole store.
    void deletingAnEmptySectionIsRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("separators only") << "\\" << "";
        QTest::newRow("empty section, a key") << "" << "SystemDB";
    }
    void deletingAnEmptySectionIsRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        SaveSetting("Engines\\Jet", "SystemDB", "a");
        SaveSetting("Parameter", "PathDB", "b");
        try {
            DeleteSetting(section, key);
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 5);
        }
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("a"));
        QCOMPARE(GetSetting("Parameter", "PathDB"), QString("b"));
        DeleteSetting("Parameter");
        QCOMPARE(GetSetting("Parameter", "PathDB", "gone"), QString("gone"));
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("a"));
    }
    void commaValueComesBackWhole()
    {
        SaveSetting("Parameter", "List", "a,b,c");
        QCOMPARE(GetSetting("Parameter", "List"), QString("a,b,c"));
    }
};
MURVEX_TEST(tst_SettingsStore)
#include "tst_SettingsStore.moc"
