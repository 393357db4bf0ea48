#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class Database;
class TextLineReader;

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
// counts. A line without a code, with a control character in its code or place, or whose
// row the table refuses, counts as read and is noted with its line number; nothing is
// written for it.
class clsDokImport {
public:
    struct Refusal {
        int line;        // line number in the file, from 1
        QString reason;
    };

    // Reads the lines and stores them in one transaction on the open database. onLine is told
    // the code of each record before it is stored. Any other error than the table's refusal
    // of a row (a full disk, a file that cannot be read) ends the run: the transaction is
    // rolled back, so the table is as it was before, and the error is thrown to the caller.
    void Run(Database &db, TextLineReader &lines,
             const std::function<void(const QString &dok)> &onLine = {});
    // The characters kept of a line; columns beyond 99 are ignored anyway.
    static constexpr qsizetype kMaxLineLength = 1024;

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
