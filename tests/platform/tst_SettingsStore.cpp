#include "FileSizeLimit.h"
#include "TestRunner.h"

#include "platform/Errors.h"
#include "platform/SettingsStore.h"

#include <QFile>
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

    // The store writes its file itself; Qt's INI reader reads every value back as it was.
    void fileReadsBackInQtsIniForm()
    {
        const QStringList values = {"", " blank ", "a,b;c=d", "@at", "\"q\" \\ back",
                                    "tab\there\nnl", QString("nul") + QChar(0) + "1f",
                                    "Ümläut € ✓", "C:\\Murvex\\Murvex.mdb"};
        for (int i = 0; i < values.size(); ++i)
            SaveSetting("Engines\\Jet", "K" + QString::number(i), values[i]);
        SaveSetting("Label-Parameter", "Größe x", "1,5");
        SetSettingsFilePath(SettingsFilePath());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(GetSetting("Engines\\Jet", "K" + QString::number(i)), values[i]);
        QCOMPARE(GetSetting("label-parameter", "GRÖSSE X", "<fehlt>"), QString("<fehlt>"));
        QCOMPARE(GetSetting("label-parameter", "größe x"), QString("1,5"));
    }

    // The writes of a batch reach the file only at its commit, all at once; a batch that ends
    // without commit leaves the file and the store as they were.
    void batchWritesTheFileOnce()
    {
        SaveSetting("Parameter", "A", "alt");
        // The file's own bytes (another QSettings on it would share the store's memory).
        const auto inFile = [](const QString &key) {
            QFile file(SettingsFilePath());
            if (!file.open(QIODevice::ReadOnly))
                return QString("<fehlt>");
            for (const QByteArray &line : file.readAll().split('\n'))
                if (line.startsWith(key.toUtf8() + "="))
                    return QString::fromUtf8(line.mid(key.size() + 1));
            return QString("<fehlt>");
        };
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "neu");
            {
                SettingsBatch inner;
                SaveSetting("Parameter", "B", "neu");
                inner.Commit();
            }
            QCOMPARE(inFile("A"), QString("alt"));
            QCOMPARE(inFile("B"), QString("<fehlt>"));
            QCOMPARE(GetSetting("Parameter", "B"), QString("neu"));
            batch.Commit();
            QCOMPARE(inFile("A"), QString("neu"));
            QCOMPARE(inFile("B"), QString("neu"));
        }
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "verworfen");
            DeleteSetting("Parameter", "B");
        }
        QCOMPARE(GetSetting("Parameter", "A"), QString("neu"));
        QCOMPARE(GetSetting("Parameter", "B"), QString("neu"));
        QCOMPARE(inFile("A"), QString("neu"));
    }

    // A commit that cannot write the file throws the error naming it; the file keeps its
    // former bytes and the store reads them again.
    void failedCommitChangesNothing()
    {
        SaveSetting("Parameter", "A", "alt");
        QFile file(SettingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        try {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", QString(5000, 'x'));
            FileSizeLimit limit(rlim_t(before.size() + 100));
            batch.Commit();
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 75);
            QVERIFY(error.description().contains(SettingsFilePath()));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(GetSetting("Parameter", "A"), QString("alt"));
    }
};
MURVEX_TEST(tst_SettingsStore)
#include "tst_SettingsStore.moc"
