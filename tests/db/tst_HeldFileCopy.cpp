#include "FullDisk.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/db/detail/WriteWatch.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A copy of a database goes into the new file that the walk of its target made, and into no
// other: the folder on the way is changed right after that file is made, before SQLite
// writes a byte, as another user may change a folder of his that the user writes into. The
// copy either takes the target's name in the folder the walk held, whole, or is refused with
// its cause; a file of the new file's name elsewhere never gets a byte of it, and a new file
// that is no longer the whole copy, or no longer there, never takes the target's name.
namespace {
enum Change {
    Moved,          // the folder goes to another name, nothing takes its place
    OtherFolder,    // another folder takes its place, holding a file of the new file's name
    LinkElsewhere,  // a link to such a folder takes its place
    BesideReplaced, // before the rename, the new file goes and another takes its name
    EmptiedMidway,  // the new file is emptied while SQLite writes it
};

constexpr int kRows = 300;

// A database of `rows` rows holding `marker`.
bool WriteDatabase(const QString &path, const QString &marker, int rows)
{
    sqlite3 *db = nullptr;
    const QByteArray sql = "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < "
                           + QByteArray::number(rows) + ") INSERT INTO t SELECT '" + marker.toUtf8()
                           + "' || i || randomblob(100) FROM n";
    const bool made = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

// "<marker> <rows>" of a database that passes its check, else what was wrong.
QString Contents(const QString &path)
{
    sqlite3 *db = nullptr;
    QString seen = QStringLiteral("<nicht lesbar>");
    if (QFileInfo(path).size() > 0
        && sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT (SELECT substr(min(x), 1, 3) FROM t), count(*), "
                                   "(SELECT quick_check FROM pragma_quick_check) FROM t",
                               -1, &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            seen = QStringLiteral("%1 %2 %3")
                       .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))))
                       .arg(sqlite3_column_int(stmt, 1))
                       .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2))));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return seen;
}

QString Whole(const QString &marker) { return QStringLiteral("%1 %2 ok").arg(marker).arg(kRows); }

// A file of another's, of the new file's name, that everybody may write.
bool Plant(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    const bool made = fd >= 0 && ::fchmod(fd, 0666) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

bool Rename(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
}

class tst_HeldFileCopy : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        FileOps::SetBesideSeams({});
        FileOps::SetFaultHook(nullptr);
        dbdetail::SetWriteFault(nullptr);
    }

    void copyGoesIntoTheFileTheWalkMade_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("fault");    // the error of every write of the new file; 0: none
        QTest::addColumn<QString>("told"); // words of the refusal; empty: the copy is made
        QTest::newRow("folder moved") << int(Moved) << 0 << QString();
        QTest::newRow("another folder in its place") << int(OtherFolder) << 0 << QString();
        QTest::newRow("a link in its place") << int(LinkElsewhere) << 0 << QString();
        QTest::newRow("new file replaced before the rename")
            << int(BesideReplaced) << 0
            << QStringLiteral("75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Die neue Datei daneben wurde "
                              "während des Schreibens von einem anderen Programm verschoben oder ersetzt)");
        // Page 1 is written first: emptied after it, the file holds no database, whatever
        // its size.
        QTest::newRow("new file emptied during the copy")
            << int(EmptiedMidway) << 0
            << QStringLiteral("75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Die neue Datei daneben "
                              "enthält nicht genau die geschriebene Kopie; die bisherige Datei ist "
                              "unverändert)");
        // The write goes on in the folder held; its failure names the target and its cause,
        // not a path that is gone.
        QTest::newRow("folder moved, full disk") << int(Moved) << ENOSPC
                                                 << QStringLiteral("61, Datenträger voll: \"%1\"");
        QTest::newRow("folder moved, size limit")
            << int(Moved) << EFBIG
            << QStringLiteral("75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Die Datei ist zu groß)");
        QTest::newRow("folder moved, quota")
            << int(Moved) << EDQUOT
            << QStringLiteral("75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Der zugeteilte "
                              "Speicherplatz auf dem Datenträger ist erschöpft)");
    }
    void copyGoesIntoTheFileTheWalkMade()
    {
        QFETCH(int, change);
        QFETCH(int, fault);
        QFETCH(QString, told);
        const QTemporaryDir dir;
        const QString source = dir.filePath("Murvex.mdb");
        const QString folder = dir.filePath("x");
        const QString moved = dir.filePath("x-verschoben");
        const QString his = dir.filePath("fremd");
        const QString target = folder + "/Sicherung.mdb";
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(his));
        QVERIFY(WriteDatabase(source, "Neu", kRows));
        QVERIFY(WriteDatabase(target, "Alt", kRows));

        QString beside;
        QString planted;
        FileOps::SetBesideSeams({[&](const QString &file) {
            beside = file;
            const QString name = QFileInfo(file).fileName();
            if (change == BesideReplaced || change == EmptiedMidway)
                return;
            QVERIFY(Rename(folder, moved));
            if (change == OtherFolder) {
                QVERIFY(QDir().mkpath(folder));
                planted = folder + '/' + name;
            } else if (change == LinkElsewhere) {
                QVERIFY(QFile::link(his, folder));
                planted = his + '/' + name;
            }
            if (!planted.isEmpty())
                QVERIFY(Plant(planted));
        }});
        FileOps::SetFaultHook([&](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (change == BesideReplaced && call.kind == FileOps::Call::Sync && call.from == beside) {
                planted = beside;
                if (!Rename(beside, folder + "/weggelegt") || !Plant(planted))
                    return MurvexError(1, "Testaufbau");
            }
            return std::nullopt;
        });
        int writes = 0;
        if (change == EmptiedMidway)
            dbdetail::SetWriteFault([&](bool temporary, const QString &file, long long) {
                if (!temporary && file == beside && ++writes == 2)
                    ::truncate(QFile::encodeName(file).constData(), 0);
                return 0;
            });
        std::optional<FullFolder> full;
        if (fault != 0)
            full.emplace(folder, fault);

        QString message;
        try {
            DBEngine::CopyDatabase(source, target);
        } catch (const MurvexError &error) {
            message = QString::number(error.number()) + ", " + error.description();
        }
        if (full)
            QVERIFY(full->refused() > 0);
        full.reset();
        QVERIFY(!beside.isEmpty());
        QCOMPARE(message, told.isEmpty() ? QString() : told.arg(target));

        // The target in the folder the walk held: the whole copy, or the former file as it was.
        const bool stayed = change == BesideReplaced || change == EmptiedMidway;
        const QString held = stayed ? folder : moved;
        QCOMPARE(Contents(held + "/Sicherung.mdb"), Whole(told.isEmpty() ? "Neu" : "Alt"));
        // Nothing of the logbook went anywhere else.
        if (!planted.isEmpty())
            QCOMPARE(QFileInfo(planted).size(), 0);
        if (change != BesideReplaced)
            QCOMPARE(QDir(held).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"Sicherung.mdb"});
        QCOMPARE(Contents(source), Whole("Neu"));
    }
};
MURVEX_TEST(tst_HeldFileCopy)
#include "tst_HeldFileCopy.moc"
