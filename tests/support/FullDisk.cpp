#include "FullDisk.h"

#include "platform/db/detail/WriteWatch.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
int g_sparePages = 0;

// Runs on every new connection: caps the file at its present size plus the spare pages.
int LimitPages(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_stmt *stmt = nullptr;
    int pages = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        pages = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(pages + g_sparePages);
    sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

using Entry = void (*)();
Entry EntryPoint() { return reinterpret_cast<Entry>(&LimitPages); }
}

FullDisk::FullDisk(int sparePages)
{
    g_sparePages = sparePages;
    sqlite3_auto_extension(EntryPoint());
}

FullDisk::~FullDisk() { sqlite3_cancel_auto_extension(EntryPoint()); }

FullFolder::FullFolder(const QString &folder, int code)
{
    const QString inside = folder.isEmpty() ? QString() : QDir(folder).absolutePath() + '/';
    dbdetail::SetWriteFault([this, inside, code](bool temporary, const QString &file, long long) {
        const bool here = inside.isEmpty() ? temporary
                                           : !temporary && QFileInfo(file).absoluteFilePath().startsWith(inside);
        m_refused += here;
        return here ? code : 0;
    });
}

FullFolder::~FullFolder() { dbdetail::SetWriteFault(nullptr); }
