#pragma once
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"

#include <QStringList>
#include <cerrno>

// Watches the whole writes of files (a file written anew beside itself and renamed over it,
// as the settings store writes its file) while it lives: `files` names the file of each
// write. On a full disk each of them fails as the system's ENOSPC does, and nothing is written.
class WholeWriteWatch {
public:
    enum Disk { Free, Full };
    explicit WholeWriteWatch(Disk disk = Free)
    {
        FileOps::SetFaultHook([this, disk](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind != FileOps::Call::Write)
                return std::nullopt;
            files << call.from;
            if (disk == Full)
                return OsError::WriteError(call.from, ENOSPC);
            return std::nullopt;
        });
    }
    ~WholeWriteWatch() { FileOps::SetFaultHook(nullptr); }
    WholeWriteWatch(const WholeWriteWatch &) = delete;
    WholeWriteWatch &operator=(const WholeWriteWatch &) = delete;

    QStringList files;
};
