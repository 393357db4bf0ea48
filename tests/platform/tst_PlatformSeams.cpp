#include "ByteCopy.h"
#include "InMemoryCredentialStore.h"
#include "SettingsFixture.h"
#include "TestAccess.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/desktop/CredentialStore.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileOps.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/VbColor.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include <sys/file.h>

namespace {
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Puts an environment variable back as it was (also: not set).
void RestoreVariable(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

class tst_PlatformSeams : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

private slots:
    void credentialsEmptySecretRemovesTheEntry()
    {
        InMemoryCredentialStore *store = InMemoryCredentialStore::Install();
        QCOMPARE(ReadCredential("Murvex", "k"), std::nullopt);
        WriteCredential("Murvex", "k", "geheim");
        QCOMPARE(ReadCredential("Murvex", "k"), std::optional<QString>("geheim"));
        WriteCredential("Murvex", "k", "");
        QVERIFY(store->secrets.isEmpty());
        QCOMPARE(ReadCredential("Murvex", "k"), std::nullopt);
    }

    void endProgramFlushesAndUnwinds()
    {
        SettingsFixture::Clear();
        SaveSetting("Parameter", "LastVersion", "2.07");
        bool reached = false;
        try {
            EndProgramNow(3);
            reached = true;
        } catch (const ProgramEnded &ended) {
            QCOMPARE(ended.exitCode, 3);
        }
        QVERIFY(!reached);
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(file.value("Parameter/LastVersion").toString(), QString("2.07"));
    }

    void secondInstanceIsRefused()
    {
        SetInstanceLockPath(path("instance.lock"));
        QVERIFY(!AnotherInstanceRunning()); // the first instance takes the lock
        QVERIFY(!AnotherInstanceRunning()); // and asking again does not refuse itself
        ReleaseInstanceLock();

        QLockFile other(path("instance.lock")); // a running instance holds it
        QVERIFY(other.tryLock(0));
        QVERIFY(AnotherInstanceRunning());
        other.unlock();
        QVERIFY(!AnotherInstanceRunning());
        ReleaseInstanceLock();
    }

    void staleLockIsTakenOver()
    {
        SetInstanceLockPath(path("stale.lock"));
        // A lock left by a process that no longer exists.
        WriteFile(path("stale.lock"), "2147483600\nmurvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QVERIFY(!AnotherInstanceRunning());
        QVERIFY(!ReadFile(path("stale.lock")).startsWith("2147483600"));
        ReleaseInstanceLock();
    }

    // A lock file that no running process holds never blocks a start, whatever a power cut
    // or another machine left in it; one a running instance holds always does.
    void lockOfNoRunningProcessIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbled") << QByteArray("\x00\x00\x00\x00\xFF\xFE garbled");
        QTest::newRow("number only") << QByteArray("4711");
        QTest::newRow("no number") << QByteArray("abc\nmurvex\nhost\n");
        QTest::newRow("a running process, another machine")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\nmurvex\nanderer-rechner\n";
    }
    void lockOfNoRunningProcessIsTakenOver()
    {
        QFETCH(QByteArray, content);
        SetInstanceLockPath(path("left.lock"));
        WriteFile(path("left.lock"), content);
        QVERIFY(!AnotherInstanceRunning());
        // Taken over: the lock now names this process, and a second start is refused.
        QVERIFY(ReadFile(path("left.lock"))
                    .startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        {
            QLockFile second(path("left.lock"));
            QVERIFY(!second.tryLock(0));
        }
        ReleaseInstanceLock();
        QVERIFY(!QFile::exists(path("left.lock")));

        // The same content in a lock that a running instance holds keeps blocking.
        QLockFile running(path("left.lock"));
        QVERIFY(running.tryLock(0));
        WriteFile(path("left.lock"), content);
        QVERIFY(AnotherInstanceRunning());
        QCOMPARE(ReadFile(path("left.lock")), content);
        running.unlock();
        ReleaseInstanceLock();
    }

    // Where a folder, a link or another kind of entry stands at the lock's place, the start is
    // not taken for a second instance: the error names the place, and the entry stays.
    void entryThatCannotBeALockIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << "folder" << "ein Ordner";
        QTest::newRow("link to a file") << "link" << "eine Verknüpfung";
        QTest::newRow("link to nothing") << "dangling" << "eine Verknüpfung";
        QTest::newRow("link to a folder") << "folderlink" << "eine Verknüpfung";
        QTest::newRow("named pipe") << "fifo" << "keine gewöhnliche Datei";
    }
    void entryThatCannotBeALockIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        const QString lock = path("entry-" + kind + ".lock");
        WriteFile(path("target"), "eigene Daten");
        QVERIFY(QDir().mkpath(path("targetfolder")));
        if (kind == "folder")
            QVERIFY(QDir().mkpath(lock));
        else if (kind == "link")
            QVERIFY(QFile::link(path("target"), lock));
        else if (kind == "dangling")
            QVERIFY(QFile::link(path("nothing"), lock));
        else if (kind == "folderlink")
            QVERIFY(QFile::link(path("targetfolder"), lock));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        SetInstanceLockPath(lock);
        int number = 0;
        QString text;
        try {
            AnotherInstanceRunning();
        } catch (const MurvexError &error) {
            number = error.number();
            text = error.description();
        }
        SetInstanceLockPath(path("instance.lock"));
        QCOMPARE(number, 75);
        QCOMPARE(text, "An der Stelle der Sperrdatei \"" + lock + "\" steht " + what
                           + ". Murvex kann so nicht prüfen, ob es schon läuft. Entfernen Sie "
                             "den Eintrag und starten Sie Murvex erneut.");
        const QFileInfo entry(lock);
        QVERIFY(entry.isSymLink() || entry.isDir() || kind == "fifo");
        QCOMPARE(ReadFile(path("target")), QByteArray("eigene Daten"));
    }

    // The lock is named after the program folder: a second start of one installation is
    // refused, another installation of the same user is not. One installation reached
    // through a link is the same installation.
    void lockIsNamedAfterTheProgramFolder()
    {
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QString runtime = path("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QVERIFY(QDir().mkpath(path("eins")) && QDir().mkpath(path("zwei")));
        QVERIFY(QFile::link(path("eins"), path("verweis")));
        const auto lockOf = [](const QString &programFolder) {
            SetAppPathOverride(programFolder + '/');
            return InstanceLockPath();
        };
        SetInstanceLockPath(QString());
        const QString first = lockOf(path("eins"));
        const QString second = lockOf(path("zwei"));
        const QString linked = lockOf(path("verweis"));

        // The first installation runs.
        QLockFile running(first);
        QVERIFY(running.tryLock(0));
        SetAppPathOverride(path("zwei") + '/');
        const bool otherInstallationRefused = AnotherInstanceRunning();
        SetInstanceLockPath(QString()); // releases the lock taken
        SetAppPathOverride(path("verweis") + '/');
        const bool sameInstallationRefused = AnotherInstanceRunning();
        SetInstanceLockPath(QString());
        running.unlock();

        SetAppPathOverride(QString());
        SetInstanceLockPath(path("instance.lock"));
        RestoreVariable("XDG_RUNTIME_DIR", savedRuntime);
        QVERIFY(first.startsWith(runtime + '/'));
        QVERIFY(second.startsWith(runtime + '/'));
        QVERIFY(first != second);
        QCOMPARE(linked, first);
        QVERIFY(!otherInstallationRefused);
        QVERIFY(sameInstallationRefused);
    }

    // Without a runtime folder the lock lives in a private folder in the user's cache
    // folder, open to the user alone, never in a folder other users share.
    void lockWithoutRuntimeFolderStaysPrivate()
    {
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache")));
        SetInstanceLockPath(QString());
        const QString folder = InstanceLockFolder();
        const QString lock = InstanceLockPath();
        const QFile::Permissions permissions = QFileInfo(folder).permissions();
        SetInstanceLockPath(path("instance.lock"));
        RestoreVariable("XDG_RUNTIME_DIR", savedRuntime);
        RestoreVariable("XDG_CACHE_HOME", savedCache);
        QCOMPARE(folder, path("cache") + "/murvex-runtime");
        QVERIFY(lock.startsWith(folder + "/Murvex-"));
        QCOMPARE(permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The desktop's own credential store where the desktop has none (no session bus): it is
    // known to be missing before anything is written, and its messages are German.
    void desktopCredentialStoreWithoutService()
    {
        const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(path("kein-bus")));
        SetCredentialBackend(nullptr);
        const bool available = CredentialStoreAvailable();
        QString message;
        try {
            WriteCredential("Murvex-Test", "k", "geheim");
        } catch (const MurvexError &error) {
            message = error.description();
        }
        InMemoryCredentialStore::Install();
        RestoreVariable("DBUS_SESSION_BUS_ADDRESS", savedBus);
        QVERIFY(!available);
        QCOMPARE(message, QString("Der Schlüsselbund des Systems meldet beim Speichern einen "
                                  "Fehler: Der Schlüsselbund hat den Auftrag nicht ausgeführt."));
    }

    void copyReplacesTheTargetWhole()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("copy"));
        const auto in = [&](const QString &name) { return path("copy/" + name); };
        WriteFile(in("a.mdb"), "new");
        WriteFile(in("b.mdb"), "old");
        // A user's files beside the target, under names a copy might have taken, stay.
        WriteFile(in("b.mdb.part"), "user's");
        WriteFile(in("b.mdb.backup"), "user's");
        CopyBytes(in("a.mdb"), in("b.mdb"));
        QCOMPARE(ReadFile(in("b.mdb")), QByteArray("new"));
        QCOMPARE(ReadFile(in("b.mdb.part")), QByteArray("user's"));
        QCOMPARE(ReadFile(in("b.mdb.backup")), QByteArray("user's"));
        QCOMPARE(QDir(path("copy")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"a.mdb", "b.mdb", "b.mdb.backup", "b.mdb.part"}));
    }

    void copyFailures_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("number");
        QTest::newRow("source missing") << "none.mdb" << "c.mdb" << 53;
        // A regular file used as a folder fails for root too.
        QTest::newRow("into a file") << "src.mdb" << "src.mdb/x.mdb" << 76;
    }
    void copyFailures()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, number);
        WriteFile(path("src.mdb"), "data");
        WriteFile(path("keep.mdb"), "keep");
        try {
            CopyBytes(path(from), path(to));
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), number);
        }
        QCOMPARE(ReadFile(path("src.mdb")), QByteArray("data"));
        QCOMPARE(ReadFile(path("keep.mdb")), QByteArray("keep"));
    }

    void injectedFaultLeavesFilesAlone()
    {
        WriteFile(path("src.mdb"), "data");
        WriteFile(path("target.mdb"), "old");
        QList<FileOps::Call> calls;
        FileOps::SetFaultHook([&](const FileOps::Call &call) -> std::optional<MurvexError> {
            calls << call;
            return MurvexError(70, "Zugriff verweigert");
        });
        QVERIFY_THROWS_EXCEPTION(MurvexError, CopyBytes(path("src.mdb"), path("target.mdb")));
        FileOps::SetFaultHook(nullptr);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].kind, FileOps::Call::Copy);
        QCOMPARE(calls[0].from, path("src.mdb"));
        QCOMPARE(calls[0].to, path("target.mdb"));
        QCOMPARE(ReadFile(path("target.mdb")), QByteArray("old"));
        QCOMPARE(ReadFile(path("src.mdb")), QByteArray("data"));
        CopyBytes(path("src.mdb"), path("target.mdb"));
        QCOMPARE(ReadFile(path("target.mdb")), QByteArray("data"));
    }

    // The data of a copy is forced to disk before it takes the target's name; when that fails,
    // the old target stays.
    void dataReachesTheDiskBeforeTheName()
    {
        WriteFile(path("src.mdb"), "data");
        WriteFile(path("target.mdb"), "old");
        QList<FileOps::Call> syncs;
        FileOps::SetFaultHook([&](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind != FileOps::Call::Sync)
                return std::nullopt;
            syncs << call;
            return MurvexError(70, "Ein-/Ausgabefehler");
        });
        QVERIFY_THROWS_EXCEPTION(MurvexError, CopyBytes(path("src.mdb"), path("target.mdb")));
        FileOps::SetFaultHook(nullptr);
        QCOMPARE(syncs.size(), 1);
        QVERIFY(QFileInfo(syncs[0].from).fileName().startsWith(".murvex-target.mdb."));
        QCOMPARE(QFileInfo(syncs[0].from).absolutePath(), QFileInfo(path("target.mdb")).absolutePath());
        QCOMPARE(syncs[0].to, path("target.mdb"));
        QCOMPARE(ReadFile(path("target.mdb")), QByteArray("old"));
        QVERIFY(!QFile::exists(syncs[0].from));
        QCOMPARE(ReadFile(path("src.mdb")), QByteArray("data"));
    }

    void wholeWriteReplacesOrKeepsTheFormerFile()
    {
        WriteFile(path("p.MLP"), "old");
        FileOps::WriteWhole(path("p.MLP"), "new contents");
        QCOMPARE(ReadFile(path("p.MLP")), QByteArray("new contents"));
        // Failing halfway: the former file stays whole and nothing is left beside it.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        FileOps::SetFaultHook([](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind == FileOps::Call::Write)
                return MurvexError(61, "Datenträger voll");
            return std::nullopt;
        });
        QVERIFY_THROWS_EXCEPTION(MurvexError, FileOps::WriteWhole(path("p.MLP"), "other"));
        FileOps::SetFaultHook(nullptr);
        QCOMPARE(ReadFile(path("p.MLP")), QByteArray("new contents"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        // A regular file used as a folder fails for root too.
        try {
            FileOps::WriteWhole(path("p.MLP/x.MLP"), "x");
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 76);
        }
    }

    // What a killed save left beside the file, under the program's own name for it, goes with
    // the next save of that file, unless a running save still holds it; every other file stays,
    // the user's copies named like the file too.
    void wholeWriteRemovesOnlyItsOwnLeftovers_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("removed");
        QTest::newRow("copy of the settings") << "Murvex.ini" << "Murvex.ini.backup" << false << false;
        QTest::newRow("numbered copy") << "Murvex.ini" << "Murvex.ini.orig01" << false << false;
        QTest::newRow("copy of a profile") << "Contest.MLP" << "Contest.MLP.backup" << false << false;
        QTest::newRow("six letters and digits") << "p.MLP" << "p.MLP.a1B2c3" << false << false;
        QTest::newRow("part file") << "p.MLP" << "p.MLP.part" << false << false;
        QTest::newRow("own leftover") << "p.MLP" << ".murvex-p.MLP.a1B2c3.tmp" << false << true;
        QTest::newRow("own leftover of a settings file")
            << "Murvex.ini" << ".murvex-Murvex.ini.Zz9Yy8.tmp" << false << true;
        QTest::newRow("leftover still written") << "p.MLP" << ".murvex-p.MLP.a1B2c3.tmp" << true << false;
        QTest::newRow("leftover of another file") << "p.MLP" << ".murvex-q.MLP.a1B2c3.tmp" << false << false;
        QTest::newRow("five letters") << "p.MLP" << ".murvex-p.MLP.a1B2c.tmp" << false << false;
        QTest::newRow("more after the suffix") << "p.MLP" << ".murvex-p.MLP.a1B2c3.tmp.1" << false << false;
    }
    void wholeWriteRemovesOnlyItsOwnLeftovers()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(bool, locked);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString leftover = dir.filePath(name);
        WriteFile(leftover, "des Nutzers");
        QFile held(leftover);
        if (locked) {
            // As a save in another process holds the file it fills.
            QVERIFY(held.open(QIODevice::ReadOnly));
            QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        }
        FileOps::WriteWhole(dir.filePath(target), "neu");
        QCOMPARE(ReadFile(dir.filePath(target)), QByteArray("neu"));
        QCOMPARE(ReadFile(leftover), removed ? QByteArray("<missing>") : QByteArray("des Nutzers"));
        QStringList expected = {target};
        if (!removed)
            expected << name;
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
        if (locked) {
            held.close();
            FileOps::WriteWhole(dir.filePath(target), "wieder");
            QVERIFY(!QFile::exists(leftover));
        }
    }

    // A write through a symbolic link replaces the file it names; the link stays a link.
    void wholeWriteFollowsALink()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath("echt.ini"), "alt");
        QVERIFY(QFile::link(dir.filePath("echt.ini"), dir.filePath("Murvex.ini")));
        FileOps::WriteWhole(dir.filePath("Murvex.ini"), "neu");
        QVERIFY(QFileInfo(dir.filePath("Murvex.ini")).isSymLink());
        QCOMPARE(ReadFile(dir.filePath("echt.ini")), QByteArray("neu"));
    }

    void hourglass()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            Hourglass wait;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            wait.restore(); // before a failure is reported
            QVERIFY(!QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
        {
            Hourglass wait;
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void colourValues_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QColor>("color");
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Button, QColor(4, 5, 6));
        QTest::newRow("window background") << qint32(0x80000005u) << QColor(1, 2, 3);
        QTest::newRow("unknown system colour") << qint32(0x80000063u) << QColor(1, 2, 3);
        QTest::newRow("button face") << qint32(0x8000000Fu) << QColor(4, 5, 6);
        QTest::newRow("red") << qint32(0x000000FF) << QColor(255, 0, 0);
        QTest::newRow("light yellow") << qint32(8454143) << QColor(255, 255, 128);
    }
    void colourValues()
    {
        QFETCH(qint32, value);
        QFETCH(QColor, color);
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Button, QColor(4, 5, 6));
        QCOMPARE(VbColorToQColor(value, palette), color);
        if (value >= 0)
            QCOMPARE(QColorToVbColor(color), value);
    }

    void fieldColour()
    {
        QLineEdit field;
        const QColor base = field.palette().color(QPalette::Base);
        SetFieldColour(&field, 8454143);
        QCOMPARE(field.palette().color(QPalette::Base), QColor(255, 255, 128));
        QLineEdit other;
        SetFieldColour(&other, qint32(0x80000005u));
        QCOMPARE(other.palette().color(QPalette::Base), base);

        // A drop-down list without free text shows the colour on its face; an editable one
        // keeps its button face.
        QComboBox list;
        const QColor face = list.palette().color(QPalette::Button);
        SetFieldColour(&list, 8454143);
        QCOMPARE(list.palette().color(QPalette::Base), QColor(255, 255, 128));
        QCOMPARE(list.palette().color(QPalette::Button), QColor(255, 255, 128));
        QComboBox editable;
        editable.setEditable(true);
        SetFieldColour(&editable, 8454143);
        QCOMPARE(editable.palette().color(QPalette::Button), face);
    }
};
MURVEX_TEST(tst_PlatformSeams)
#include "tst_PlatformSeams.moc"
