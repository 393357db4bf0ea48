#pragma once
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <unistd.h>

// A copy made the way the program copies a file (FileOps::CopyThrough): the bytes of `from`
// written into the new file beside `to`, which then takes its name. A failed write throws as
// the program's writes do, naming the new file (which the copy tells as `to`).
inline void CopyBytes(const QString &from, const QString &to)
{
    FileOps::CopyThrough(from, to, [&](const FileOps::Replacement &partial) {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly))
            throw OsError::WriteError(from, source);
        const QByteArray bytes = source.readAll();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(partial.handle(), bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw OsError::WriteError(partial.file(), n < 0 ? errno : ENOSPC);
            done += n;
        }
    });
}
