#pragma once
#include "platform/db/DbValue.h"

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

// A fresh, small logbook database for one test: made from data/schema.sql (and, when asked,
// data/seed.sql) in a temporary folder; the file goes away with the object.
//
//   FixtureDb db;                                   // empty tables
//   db.insert("tblLogbuch", {{"CallRuft", "DL1ABC"}, {"Datum", "29.02.2000"}});
//   Settings().RunPathDB() ... (usePathDB() points the settings at the file)
class FixtureDb {
public:
    enum Content { SchemaOnly, WithSeed };
    explicit FixtureDb(Content content = SchemaOnly, const QString &fileName = "Murvex.mdb");
    ~FixtureDb();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path() + "/"; }

    // Runs SQLite SQL text on the file (test set-up only; fails the test on an error).
    void exec(const QString &sql) const;
    // Adds one row through the database layer (texts "dd.mm.yyyy" / "hh:nn:ss" for dates and
    // times, as the program writes them); returns the counter of the new row, or 0.
    qint64 insert(const QString &table,
                  std::initializer_list<std::pair<const char *, DbValue>> fields) const;
    // Adds one QSO with every field a load expects filled; `fields` override the defaults.
    qint64 insertQso(std::initializer_list<std::pair<const char *, DbValue>> fields = {}) const;
    // Adds `count` copies of one QSO (every field but the counter), for logbooks whose
    // figures run into the thousands.
    void copyQso(qint64 qsoNr, int count) const;
    // Adds an evaluation period (tblZeitraum) of the days from .. to ("yyyy-mm-dd") under its
    // long name.
    void addPeriod(const QString &name, const QString &from, const QString &to) const;
    // The number of rows of a table, or of rows matching an SQLite condition.
    long count(const QString &table, const QString &where = QString()) const;
    // One value (SQLite SQL text, first column of the first row); Null when there is no row.
    DbValue scalar(const QString &sql) const;

    // Points the settings' database path (PathDB), the database of the run (RunPathDB) and
    // the lookup lists at this file.
    void usePathDB() const;

    static QString schemaFile();
    static QString seedFile();

private:
    QTemporaryDir m_dir;
    QString m_path;
};
