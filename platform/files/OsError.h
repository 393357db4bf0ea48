#pragma once
// Why the operating system refused a file operation, told in German: the one place that
// turns the system's error numbers (and Qt's English texts of them) into the reasons the
// program's messages name.
#include "platform/core/Errors.h"

#include <QString>

class QFileDevice;

namespace OsError {
// The German reason of a system error number (errno); 0 gives "unbekannte Ursache".
QString Text(int code);
// The system error number behind Qt's error of a file, 0 when Qt's text names none.
int CodeOf(const QFileDevice &file);
// The German reason of Qt's error of a file.
QString TextOf(const QFileDevice &file);
bool IsDiskFull(int code);
// The outside cause a system error number stands for: a full disk (ENOSPC, EDQUOT), a size
// limit (EFBIG), else none.
OutsideCause CauseOf(int code);
// The folder a full disk is told for: the folder of the file whose write failed.
QString FolderOf(const QString &path);

// The error a failed write of `path` reports, by its cause: 61 "Datenträger voll", 76 "Pfad
// nicht gefunden" when its folder is missing, 70 "Zugriff verweigert" when the file or file
// system may not be written, else 75 "Fehler beim Zugriff auf Pfad/Datei"; each names the
// file, and the German reason where the number does not tell it.
MurvexError WriteError(const QString &path, int code);
MurvexError WriteError(const QString &path, const QFileDevice &file);
// The same, with the program's own reason in place of the system's text of `code` (a write
// the program refuses itself; `code` 0 where no system error stands for it). Its folder is
// not looked at: the reason given is the cause.
MurvexError WriteError(const QString &path, int code, const QString &reason);
}
