#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class Database;

// One record of the DOK update file "Dok-Update.txt", cut from its fixed columns (counted in
// characters): 1-2 the district number, 3-12 the DOK code, 13-99 the place. Each field loses
// its leading and trailing blanks; the district is the number its text begins with, 0 when
// it begins with no digit. A shorter line gives shorter or empty fields.
struct DokUpdateLine {
    qint32 distrikt = 0;
    QString dok;
    QString ortskenner;
};
DokUpdateLine CutDokLine(const QString &line);

// Brings the DOK catalogue (tblDoks) up to date from the lines of an update file: adds the
// DOKs the table lacks and rewrites those whose code spelling, place or district differ. It
// never deletes. Lines beginning with ";" are comments and blank lines are skipped; neither
// counts. A line without a code, or whose row the table refuses, counts as read and is noted
// with its line number; nothing is written for it.
class clsDokImport {
public:
    struct Refusal {
        int line;        // line number in the file, from 1
        QString reason;
    };

    // Runs over the lines in one transaction on the open database. onLine is told the code
    // of each record before it is stored. An error that ends the run (the table cannot be
    // read) keeps the rows done so far and is thrown to the caller.
    void Run(Database &db, const QStringList &lines,
             const std::function<void(const QString &dok)> &onLine = {});

    qint32 LinesRead() const { return m_read; }
    qint32 Added() const { return m_added; }
    qint32 Changed() const { return m_changed; }
    const QList<Refusal> &Refused() const { return m_refused; }

    // The text of the result box: the counts and, after them, the refused lines (at most
    // kMaxRefusalsShown, then "…").
    QString ResultText() const;
    static constexpr int kMaxRefusalsShown = 20;

private:
    void importLine(class Recordset &rs, int lineNumber, const DokUpdateLine &record);

    qint32 m_read = 0;
    qint32 m_added = 0;
    qint32 m_changed = 0;
    QList<Refusal> m_refused;
};
