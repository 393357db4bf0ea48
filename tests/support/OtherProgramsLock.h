#pragma once
#include <QFile>
#include <QString>
#include <sqlite3.h>

// Another program's hold on a database file: a connection of its own in a transaction, as a
// `sqlite3` shell keeps it after `begin exclusive;` (no one else reads or writes) or
// `begin immediate;` (others still read) or `begin; select ...;` (only reading: others read and
// write, but cannot commit). Released with release() or when the object goes.
class OtherProgramsLock {
public:
    enum Kind { Exclusive, Immediate, Read };
    explicit OtherProgramsLock(const QString &path, Kind kind = Exclusive)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr);
        const char *begin = kind == Exclusive   ? "BEGIN EXCLUSIVE"
                            : kind == Immediate ? "BEGIN IMMEDIATE"
                                                : "BEGIN; SELECT count(*) FROM sqlite_master";
        m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgramsLock() { release(); }
    OtherProgramsLock(const OtherProgramsLock &) = delete;
    OtherProgramsLock &operator=(const OtherProgramsLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};
