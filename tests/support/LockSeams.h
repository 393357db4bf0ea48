#pragma once
#include "platform/files/FileLocking.h"
#include "platform/files/HoldWait.h"

#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>

#include <sys/file.h>
#include <unistd.h>

// The lock call every lock of the program goes through (FileLocking's seam), and the time a
// lock is waited for, as a test sets them while the object lives; then the real ones again.
struct LockSeams {
    explicit LockSeams(FileLocking::LockCall call,
                       std::chrono::milliseconds wait = std::chrono::milliseconds(-1))
    {
        FileLocking::SetLockCall(std::move(call));
        FileLocking::SetWaitTime(wait);
    }
    ~LockSeams()
    {
        FileLocking::SetLockCall(nullptr);
        FileLocking::SetWaitTime(std::chrono::milliseconds(-1));
        HoldWait::ForgetTimeouts();
    }
    LockSeams(const LockSeams &) = delete;
    LockSeams &operator=(const LockSeams &) = delete;
};

namespace LockKit {
// The path of the file (or folder) an open descriptor stands for.
inline QString FileOf(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

// A lock call that answers the tries of the files `which` picks as `answers` say, one errno
// each, and then as flock does; a last answer below 0 is given for ever. The tries of other
// files are flock's. `calls` counts the tries of the picked files.
inline FileLocking::LockCall Scripted(std::function<bool(const QString &file)> which,
                                      QList<int> answers, int *calls)
{
    return [which = std::move(which), answers = std::move(answers), calls](int fd, int operation) {
        if (!which(FileOf(fd)))
            return ::flock(fd, operation);
        const int made = (*calls)++;
        const bool forEver = !answers.isEmpty() && answers.back() < 0;
        if (made < answers.size() || forEver) {
            errno = std::abs(answers[std::min(qsizetype(made), answers.size() - 1)]);
            return -1;
        }
        return ::flock(fd, operation);
    };
}
}
