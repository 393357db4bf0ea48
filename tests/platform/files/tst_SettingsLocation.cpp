#include "EnvironmentVariable.h"
#include "TestRunner.h"

#include "platform/files/AppPath.h"
#include "platform/files/SettingsLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The eight hex digits that tell a folder's settings file from another one of the same name.
QString CodeOf(const QString &canonicalFolder)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace

// Which settings file an installation (its program folder) uses: the default installation
// ~/Murvex keeps Qt's own "Murvex.ini", every other folder has a file of its own beside it.
class tst_SettingsLocation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString root() const { return m_dir.path(); }
    QString made(const QString &folder) const
    {
        QDir().mkpath(root() + "/" + folder);
        return QFileInfo(root() + "/" + folder).canonicalFilePath();
    }
    // The settings file of the installation in `folder`.
    static QString SettingsOf(const QString &folder)
    {
        SetAppPathOverride(folder + "/");
        const QString path = DefaultSettingsFilePath();
        SetAppPathOverride(QString());
        return path;
    }

private slots:
    // Nobody's settings move: the default installation's file is the one Qt's per-user INI
    // settings name (run first, before anything here changes the environment Qt reads once).
    void defaultInstallationKeepsQtsFile()
    {
        QCOMPARE(SettingsOf(QDir::homePath() + "/Murvex"),
                 QSettings(QSettings::IniFormat, QSettings::UserScope, "Murvex", "Murvex").fileName());
    }

    void fileOfEachInstallation_data()
    {
        QTest::addColumn<QString>("programFolder"); // below the test's root
        QTest::addColumn<QString>("linkedAs");      // the home folder's Murvex as a link to it
        QTest::addColumn<bool>("configHomeSet");
        QTest::addColumn<QString>("expected");      // below the settings folder; %1 the code
        QTest::newRow("default installation") << "home/Murvex" << "" << true << "Murvex.ini";
        QTest::newRow("default, without XDG_CONFIG_HOME")
            << "home/Murvex" << "" << false << "Murvex.ini";
        QTest::newRow("default installation behind a link")
            << "disk/Murvex-2026" << "home/Murvex" << true << "Murvex.ini";
        QTest::newRow("another folder")
            << "home/Murvex-Test" << "" << true << "murvex-murvex-test-%1.ini";
        QTest::newRow("another folder, without XDG_CONFIG_HOME")
            << "home/Murvex-Test" << "" << false << "murvex-murvex-test-%1.ini";
        QTest::newRow("named like the default, elsewhere")
            << "other/Murvex" << "" << true << "murvex-murvex-%1.ini";
        QTest::newRow("home's Murvex beside, not a link to it")
            << "disk/Murvex" << "home/Murvex (folder)" << true << "murvex-murvex-%1.ini";
        QTest::newRow("blanks, an umlaut, brackets")
            << QString::fromUtf8("home/Funk Ä(2)") << "" << true << "murvex-funk----2--%1.ini";
        QTest::newRow("dots and underscores kept")
            << "home/Log_2.old" << "" << true << "murvex-log_2.old-%1.ini";
    }
    void fileOfEachInstallation()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, linkedAs);
        QFETCH(bool, configHomeSet);
        QFETCH(QString, expected);
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        const QString home = made("home");
        const QString folder = made(programFolder);
        if (linkedAs.endsWith(" (folder)"))
            made(linkedAs.chopped(9));
        else if (!linkedAs.isEmpty())
            QVERIFY(QFile::link(folder, root() + "/" + linkedAs));
        EnvironmentVariable homeVariable("HOME", home);
        EnvironmentVariable configHome("XDG_CONFIG_HOME",
                                       configHomeSet ? std::optional(root() + "/config")
                                                     : std::nullopt);
        const QString settingsFolder = configHomeSet ? root() + "/config/Murvex/"
                                                     : home + "/.config/Murvex/";
        QCOMPARE(SettingsOf(folder), settingsFolder + expected.replace("%1", CodeOf(folder)));
    }

    // The same installation reached through a link is the same installation; two folders of
    // the same name are two installations, each always with its own file.
    void linksAndFoldersOfOneName()
    {
        EnvironmentVariable configHome("XDG_CONFIG_HOME", root() + "/config");
        const QString first = made("a/Murvex-Test");
        const QString second = made("b/Murvex-Test");
        QVERIFY(QFile::link(first, root() + "/link"));
        QCOMPARE(SettingsOf(root() + "/link"), SettingsOf(first));
        QCOMPARE(SettingsOf(root() + "/a/../a/Murvex-Test"), SettingsOf(first));
        QVERIFY(SettingsOf(first) != SettingsOf(second));
        QVERIFY(SettingsOf(second).startsWith(root() + "/config/Murvex/murvex-murvex-test-"));
        QCOMPARE(SettingsOf(second), SettingsOf(second));
    }
};
MURVEX_TEST(tst_SettingsLocation)
#include "tst_SettingsLocation.moc"
