#include "ByteCopy.h"
#include "FileKit.h"
#include "FolderSyncFault.h"
#include "LockSeams.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

// The file every write makes beside its target: what happens when it cannot be locked, and
// who may read it while it is filled.
namespace {
using namespace FileKit;
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small database file, as a logbook is one.
void WriteDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES ('neu')", nullptr,
                                nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The kinds of writes that go through a file beside their target.
enum WriteKind { WholeWrite, Copy, PieceByPiece };

void Write(int kind, const QString &target, const QString &source)
{
    switch (kind) {
    case WholeWrite: FileOps::WriteWhole(target, "neu"); break;
    case Copy: CopyBytes(source, target); break;
    default: {
        FileOps::Replacement replacement(target);
        QVERIFY(::write(replacement.handle(), "neu", 3) == 3);
        replacement.Commit();
    }
    }
}

// Records what the seams see and answers the locks as a test wants it.
struct BesideWatch {
    QStringList created;
    QList<int> lockedHandles;
    std::function<int(int call)> answer; // -1 with errno set, or 0
    LockSeams locks;
    explicit BesideWatch(std::function<int(int call)> lockAnswer = {})
        : answer(std::move(lockAnswer)),
          locks([this](int fd, int operation) {
              lockedHandles << fd;
              if (answer)
                  return answer(int(lockedHandles.size()));
              return ::flock(fd, operation);
          })
    {
        FileOps::SetBesideSeams({[this](const QString &file) { created << file; }});
    }
    ~BesideWatch() { FileOps::SetBesideSeams({}); }
};
}

class tst_FileOpsBeside : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        FileOps::SetBesideSeams({});
        FileOps::SetFaultHook(nullptr);
        FileOps::SetSyncCall(nullptr);
    }

    // A lock that fails: an interrupted lock is tried again on the same file, and one that
    // is interrupted every time ends the write with that cause; a file system without locks
    // still gets its write through one exclusively made file; a file that someone else holds
    // is removed and another name tried; every try ends, and none leaves a file behind.
    void lockFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("failures"); // the first n tries fail; -1: every try
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("files");    // files made beside the target
        QTest::addColumn<int>("locks");    // calls of the lock
        QTest::addColumn<QString>("reason"); // the end of the message of a failed write
        // Each failure count stays far below the bound of the loop when the write succeeds,
        // and a loop without a bound would make a new file for each of the 300. An
        // interrupted lock is tried ten times.
        QTest::newRow("no lock service") << ENOLCK << 300 << true << 1 << 1 << "";
        QTest::newRow("locks not supported") << int(EOPNOTSUPP) << 300 << true << 1 << 1 << "";
        QTest::newRow("interrupted three times") << EINTR << 3 << true << 1 << 4 << "";
        QTest::newRow("held twice") << EWOULDBLOCK << 2 << true << 3 << 3 << "";
        QTest::newRow("always held")
            << EWOULDBLOCK << -1 << false << 100 << 100
            << "(Die neue Datei daneben lässt sich nicht anlegen und sperren)";
        QTest::newRow("always interrupted")
            << EINTR << -1 << false << 1 << 10 << "(Der Vorgang wurde immer wieder unterbrochen)";
    }
    void lockFailures()
    {
        QFETCH(int, code);
        QFETCH(int, failures);
        QFETCH(bool, written);
        QFETCH(int, files);
        QFETCH(int, locks);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath("Murvex.ini");
        WriteFile(target, "alt");
        BesideWatch watch([&](int call) {
            if (failures >= 0 && call > failures)
                return 0;
            errno = code;
            return -1;
        });
        try {
            FileOps::WriteWhole(target, "neu");
            QVERIFY(written);
        } catch (const MurvexError &error) {
            QVERIFY2(!written, qPrintable(error.description()));
            QCOMPARE(error.number(), 75);
            QVERIFY2(error.description().contains('"' + target + '"'), qPrintable(error.description()));
            QVERIFY(!error.description().contains(".murvex-"));
            QVERIFY2(error.description().endsWith(reason), qPrintable(error.description()));
        }
        QCOMPARE(ReadFile(target), written ? QByteArray("neu") : QByteArray("alt"));
        QCOMPARE(watch.created.size(), files);
        QCOMPARE(watch.lockedHandles.size(), locks);
        if (code == EINTR && written)
            for (int fd : watch.lockedHandles)
                QCOMPARE(fd, watch.lockedHandles.first());
        QCOMPARE(Entries(dir.path()), QStringList{"Murvex.ini"});
    }

    // On a file system without locks a cleanup cannot tell a running write's file from a
    // leftover: it removes none, and the write itself still works.
    void cleanupWithoutLocksKeepsWhatItCannotTell()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("p.MLP");
        const QString leftover = dir.filePath(".murvex-p.MLP.a1B2c3.tmp");
        WriteFile(leftover, "vielleicht noch in Arbeit");
        BesideWatch watch([](int) {
            errno = ENOLCK;
            return -1;
        });
        FileOps::WriteWhole(target, "neu");
        QCOMPARE(ReadFile(target), QByteArray("neu"));
        QCOMPARE(ReadFile(leftover), QByteArray("vielleicht noch in Arbeit"));
        QCOMPARE(Entries(dir.path()), (QStringList{".murvex-p.MLP.a1B2c3.tmp", "p.MLP"}));
    }

    // The file beside the target is the owner's alone from its creation until it is
    // complete, also where the target it replaces may be read by others; the target keeps its
    // permissions, and a new target gets those of any new file, or as a copy those of its
    // source (here the owner's alone).
    void besideFileIsTheOwnersUntilItIsReady_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("before"); // -1: no target yet
        QTest::addColumn<int>("creationMask");
        QTest::addColumn<int>("after");
        const std::pair<int, const char *> kinds[] = {
            {WholeWrite, "whole write"}, {Copy, "copy"}, {PieceByPiece, "piece by piece"}};
        for (const auto &[kind, name] : kinds) {
            QTest::addRow("%s, 0600 target", name) << kind << 0600 << 022 << 0600;
            QTest::addRow("%s, 0644 target", name) << kind << 0644 << 077 << 0644;
            QTest::addRow("%s, new target", name) << kind << -1 << 022 << (kind == Copy ? 0600 : 0644);
            QTest::addRow("%s, new target, umask 027", name)
                << kind << -1 << 027 << (kind == Copy ? 0600 : 0640);
        }
    }
    void besideFileIsTheOwnersUntilItIsReady()
    {
        QFETCH(int, kind);
        QFETCH(int, before);
        QFETCH(int, creationMask);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString target = dir.filePath("Murvex.mdb");
        const QString source = dir.filePath("Quelle.mdb");
        WriteFile(source, "neu");
        QVERIFY(::chmod(QFile::encodeName(source).constData(), 0600) == 0);
        if (before >= 0) {
            WriteFile(target, "alt");
            QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(before)) == 0);
        }
        QList<int> modesAtCreation;
        FileOps::SetBesideSeams({[&](const QString &file) { modesAtCreation << ModeOf(file); }});
        // Its data is complete when it is forced to disk before it takes the target's name.
        QList<int> modesWhenComplete;
        FileOps::SetFaultHook([&](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind == FileOps::Call::Sync)
                modesWhenComplete << ModeOf(call.from);
            return std::nullopt;
        });
        {
            const Umask mask{mode_t(creationMask)};
            Write(kind, target, source);
        }
        FileOps::SetFaultHook(nullptr);
        QCOMPARE(modesAtCreation, QList<int>{0600});
        QCOMPARE(modesWhenComplete, QList<int>{0600});
        QCOMPARE(ReadFile(target), QByteArray("neu"));
        QCOMPARE(ModeOf(target), after);
        QCOMPARE(Entries(dir.path()), (QStringList{"Murvex.mdb", "Quelle.mdb"}));
    }

    // A new copy has its source's permission bits less the umask, as `cp` makes it: a copy
    // of a private file is private too. An existing target keeps its own.
    void copyTakesItsSourcesPermissions_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("before"); // -1: no target yet
        QTest::addColumn<int>("after");
        for (const bool backup : {false, true})
            for (const int source : {0600, 0640, 0644, 0755})
                for (const int mask : {022, 077}) {
                    const char *kind = backup ? "backup" : "copy";
                    QTest::addRow("%s of %o, umask %03o, new", kind, source, mask)
                        << backup << source << mask << -1 << (source & ~mask);
                    QTest::addRow("%s of %o, umask %03o, existing 0664", kind, source, mask)
                        << backup << source << mask << 0664 << 0664;
                }
    }
    void copyTakesItsSourcesPermissions()
    {
        QFETCH(bool, backup);
        QFETCH(int, source);
        QFETCH(int, mask);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString from = dir.filePath("Murvex.mdb");
        const QString to = dir.filePath("Sicherung.mdb");
        WriteDatabase(from);
        QVERIFY(::chmod(QFile::encodeName(from).constData(), mode_t(source)) == 0);
        if (before >= 0) {
            WriteFile(to, "alt");
            QVERIFY(::chmod(QFile::encodeName(to).constData(), mode_t(before)) == 0);
        }
        {
            const Umask umask{mode_t(mask)};
            if (backup)
                DBEngine::CopyDatabase(from, to);
            else
                CopyBytes(from, to);
        }
        QCOMPARE(ModeOf(to), after);
        QCOMPARE(ModeOf(from), source);
        if (!backup)
            QCOMPARE(ReadFile(to), ReadFile(from));
        QCOMPARE(Entries(dir.path()), (QStringList{"Murvex.mdb", "Sicherung.mdb"}));
    }

    // The folder is forced to disk after the rename, so that the new name survives a crash.
    // When that fails the file is written and stays, and the write tells it: the folder, its
    // cause, and that the file may not be safe on disk. A file system that cannot force a
    // folder to disk is no failure.
    void folderNotForcedToDiskIsTold_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("before"); // a target was there
        QTest::addColumn<int>("code");
        const std::pair<int, const char *> kinds[] = {
            {WholeWrite, "whole write"}, {Copy, "copy"}, {PieceByPiece, "piece by piece"}};
        for (const auto &[kind, name] : kinds) {
            QTest::addRow("%s, replaced, I/O error", name) << kind << true << EIO;
            QTest::addRow("%s, new, I/O error", name) << kind << false << EIO;
            QTest::addRow("%s, not supported", name) << kind << true << EINVAL;
        }
    }
    void folderNotForcedToDiskIsTold()
    {
        QFETCH(int, kind);
        QFETCH(bool, before);
        QFETCH(int, code);
        QTemporaryDir dir;
        const QString target = dir.filePath("Murvex.mdb");
        const QString source = dir.filePath("Quelle.mdb");
        WriteFile(source, "neu");
        if (before)
            WriteFile(target, "alt");
        QString told;
        int folderSyncs = 0;
        {
            const FolderSyncFault fault(code);
            try {
                Write(kind, target, source);
            } catch (const MurvexError &error) {
                told = QString::number(error.number()) + ", " + error.description();
            }
            folderSyncs = fault.count();
        }
        QCOMPARE(folderSyncs, 1);
        if (code == EINVAL)
            QCOMPARE(told, QString());
        else
            QCOMPARE(told, "75, Fehler beim Zugriff auf Pfad/Datei: \"" + target
                               + "\" (Die Datei wurde geschrieben, ist aber vielleicht nicht sicher "
                                 "auf dem Datenträger: der Ordner \""
                               + QDir(dir.path()).canonicalPath()
                               + "\" ließ sich nicht auf den Datenträger schreiben (Ein-/Ausgabefehler "
                                 "des Datenträgers). Nach einem Absturz "
                               + (before ? "steht dort vielleicht wieder die bisherige Datei."
                                         : "fehlt dort vielleicht die neue Datei.")
                               + ")");
        QCOMPARE(ReadFile(target), QByteArray("neu"));
        QCOMPARE(Entries(dir.path()), (QStringList{"Murvex.mdb", "Quelle.mdb"}));
    }

    // What cut-off writes left goes before any kind of write of the same target, not only
    // before a whole write.
    void everyKindOfWriteCleansUpFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("whole write") << int(WholeWrite);
        QTest::newRow("copy") << int(Copy);
        QTest::newRow("piece by piece") << int(PieceByPiece);
    }
    void everyKindOfWriteCleansUpFirst()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString target = dir.filePath("Murvex.mdb");
        const QString source = dir.filePath("Quelle.mdb");
        WriteFile(source, "neu");
        WriteFile(target, "alt");
        WriteFile(dir.filePath(".murvex-Murvex.mdb.Ab12Cd.tmp"), "abgebrochen");
        WriteFile(dir.filePath(".murvex-Murvex.mdb.Ab12Cd.tmp-journal"), "abgebrochen");
        // Not the program's name form, or another target's: they stay.
        WriteFile(dir.filePath("Murvex.mdb.tmp"), "des Nutzers");
        WriteFile(dir.filePath(".murvex-Quelle.mdb.Ab12Cd.tmp"), "eines anderen Ziels");
        Write(kind, target, source);
        QCOMPARE(ReadFile(target), QByteArray("neu"));
        QCOMPARE(Entries(dir.path()), (QStringList{".murvex-Quelle.mdb.Ab12Cd.tmp", "Murvex.mdb",
                                                   "Murvex.mdb.tmp", "Quelle.mdb"}));
    }
};
MURVEX_TEST(tst_FileOpsBeside)
#include "tst_FileOpsBeside.moc"
