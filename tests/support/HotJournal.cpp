#include "HotJournal.h"

#include <QFile>
#include <QTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace HotJournal {

namespace {
sqlite3 *Open(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}
}

void AddCommittedRows(const QString &path, int rows)
{
    sqlite3 *db = Open(path);
    QVERIFY2(db, "cannot open the logbook");
    const QString sql =
        QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO tblLogbuch (CallRuft, CallSelect, CallVerkehrtMit, Frequenz, "
                "Betriebsart, Rapport, Datum, Zeit, Bemerkung1, Bemerkung2, QslAb, QslAn, "
                "QslAbNr, EigenesCall, EigenerDok, EigenerLocator, EigeneStation, "
                "EigeneAntenne) SELECT 'DL' || i, 'DL' || i, 'DE0XQZ', '7 MHz', 'SSB', '59', "
                "'2000-02-29', '12:00:00', 'committed', hex(randomblob(100)), 'N', 'K', 0, "
                "1, 1, 1, 1, 1 FROM n")
            .arg(rows);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

bool LeaveBesideFile(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The child: a small page cache, so the unfinished change spills into the file.
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(db,
                            "PRAGMA cache_size = 10; BEGIN IMMEDIATE; UPDATE tblLogbuch SET "
                            "Bemerkung1 = 'uncommitted ' || hex(randomblob(300));",
                            nullptr, nullptr, nullptr)
                   == SQLITE_OK)
            kill(getpid(), SIGKILL);   // dies before COMMIT, as a crash would
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && Present(path);
}

bool Present(const QString &path)
{
    return QFile(path + "-journal").size() > 0;
}

QStringList IntegrityCheck(const QString &path)
{
    QStringList lines;
    sqlite3 *db = Open(path);
    sqlite3_stmt *stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (rc != SQLITE_DONE)
            lines << QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        lines << QStringLiteral("cannot read the file");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return lines;
}

long CommittedRows(const QString &path)
{
    long rows = -1;
    sqlite3 *db = Open(path);
    sqlite3_stmt *stmt = nullptr;
    if (db && sqlite3_prepare_v2(db,
                                 "SELECT count(*) FROM tblLogbuch WHERE Bemerkung1 = 'committed'",
                                 -1, &stmt, nullptr)
                  == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        rows = long(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}
}
