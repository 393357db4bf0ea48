#pragma once
#include <QString>
#include <QStringList>

// A database file as a crash in the middle of a write leaves it.
namespace HotJournal {

// Adds `rows` QSOs whose Bemerkung1 reads "committed" to the logbook at `path` (committed;
// only fields that logbooks of every version have).
void AddCommittedRows(const QString &path, int rows);

// A child process begins to change every QSO row (Bemerkung1 becomes "uncommitted …"),
// writes part of the change into the file and is killed before it commits. The file then
// holds pages of the unfinished change, and the rollback journal beside it the committed
// ones. True when that state came about.
bool LeaveBesideFile(const QString &path);

// Whether a rollback journal lies beside the file.
bool Present(const QString &path);

// Read through SQLite itself (which rolls a hot journal back on the way when it may write):
// the findings of PRAGMA integrity_check ("ok" for a sound file) and the number of rows
// whose Bemerkung1 is "committed" (-1 when the file cannot be read).
QStringList IntegrityCheck(const QString &path);
long CommittedRows(const QString &path);
}
