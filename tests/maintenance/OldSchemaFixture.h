#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// Logbook files for the maintenance tests: the current schema from data/schema.sql, taken back
// to an older program version by removing what the later versions added. Everything goes
// through SQLite directly, so the fixtures do not depend on the code under test.
namespace OldSchemaFixture {

// Creates `path` with the schema of `version` (203 to 207). False (with `error`) when the
// schema file is missing or a statement fails.
bool Create(const QString &path, int version, QString *error = nullptr);

// Runs SQL text on the file; returns the error text, empty on success.
QString Exec(const QString &path, const QString &sql);

// Adds a row to a table: the given values, and a fitting value for every other column that
// must not be Null. Returns the new row id (the counter).
qint64 AddRow(const QString &path, const QString &table, const QVariantMap &values);

// The values of one column over all rows, ordered by `orderBy`.
QVariantList Column(const QString &path, const QString &table, const QString &column,
                    const QString &orderBy);
// Column names of a table, and the names of the SQLite indexes over a column.
QStringList Columns(const QString &path, const QString &table);
QStringList IndexesOver(const QString &path, const QString &table, const QString &column);
// Result of PRAGMA integrity_check, "ok" for a sound file.
QStringList IntegrityCheck(const QString &path);
QStringList Views(const QString &path);
}
