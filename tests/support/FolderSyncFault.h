#pragma once
#include "platform/files/FileOps.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, every sync of a folder fails with `code`; files are synced as they are.
// `count` counts the folder syncs tried.
class FolderSyncFault {
public:
    explicit FolderSyncFault(int code = EIO)
    {
        FileOps::SetSyncCall([this, code](int fd) {
            struct stat info {};
            if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
                return ::fsync(fd);
            ++m_count;
            errno = code;
            return -1;
        });
    }
    ~FolderSyncFault() { FileOps::SetSyncCall(nullptr); }
    FolderSyncFault(const FolderSyncFault &) = delete;
    FolderSyncFault &operator=(const FolderSyncFault &) = delete;

    int count() const { return m_count; }

private:
    int m_count = 0;
};
