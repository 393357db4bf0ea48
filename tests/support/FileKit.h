#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

// Small helpers for tests that look at files themselves: their bytes and their modes.
namespace FileKit {
// The file's bytes; "<fehlt>" when it cannot be read.
inline QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// Writes the file's bytes anew, as another program would.
inline void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The permission bits of the entry itself (a link is not followed); -1 when it is missing.
inline int ModeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Files of this process get exactly the permissions asked for while the object lives.
struct Umask {
    mode_t before;
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;
};
}
