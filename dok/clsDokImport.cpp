#include "dok/clsDokImport.h"

#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/files/TextDecoding.h"

#include <algorithm>

namespace {
// Columns of a record line (from 0) and their lengths.
constexpr int kDistriktColumn = 0, kDistriktLength = 2;
constexpr int kDokColumn = 2, kDokLength = 10;
constexpr int kPlaceColumn = 12, kPlaceLength = 87;

const char *const kCrLf = "\r\n";

// The number a text begins with (after its blanks), 0 without a leading digit.
qint32 LeadingNumber(const QString &text)
{
    qint64 number = 0;
    for (const QChar c : text.trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c.unicode() - u'0');
    }
    return qint32(number);
}

// C0 controls, DEL and the C1 controls.
bool HasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A stored text equals the file's text only letter for letter; a field without a value
// does not count as a difference by itself.
bool Differs(const DbValue &stored, const QString &text)
{
    return !stored.isNull() && stored.toString() != text;
}
} // namespace

DokUpdateLine CutDokLine(const QString &line)
{
    DokUpdateLine record;
    record.distrikt = LeadingNumber(line.mid(kDistriktColumn, kDistriktLength));
    record.dok = line.mid(kDokColumn, kDokLength).trimmed();
    record.ortskenner = line.mid(kPlaceColumn, kPlaceLength).trimmed();
    return record;
}

void clsDokImport::Run(Database &db, TextLineReader &lines,
                       const std::function<void(const QString &)> &onLine)
{
    m_read = m_added = m_changed = 0;
    m_refused.clear();
    try {
        Transaction import(db);
        Recordset rs = db.OpenRecordset("tblDoks", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        QString line;
        for (int lineNumber = 1; lines.readLine(line); ++lineNumber) {
            if (line.startsWith(u';') || line.trimmed().isEmpty())
                continue;
            ++m_read;
            const DokUpdateLine record = CutDokLine(line);
            if (onLine)
                onLine(record.dok);
            importLine(rs, lineNumber, record);
        }
        rs.Close();
        import.Commit();
    } catch (...) {
        // The import's transaction is rolled back by now.
        m_read = m_added = m_changed = 0;
        m_refused.clear();
        // A write the disk refused in the middle of the run (a full disk) ends the transaction
        // and leaves its rollback journal beside the file, to be played back at the next
        // read: this read plays it back now, so the file is whole and alone again when the
        // caller tells the user.
        try {
            db.TableNames();
        } catch (...) {
        }
        throw;
    }
}

void clsDokImport::importLine(Recordset &rs, int lineNumber, const DokUpdateLine &record)
{
    if (record.dok.isEmpty()) {
        m_refused.append({lineNumber, QStringLiteral("kein Dok-Kürzel")});
        return;
    }
    // A control character (a NUL of a UTF-16 file, DEL, bytes of a binary file) makes no
    // code and no place: stored, it would list like another code or cut the place short.
    if (HasControlCharacter(record.dok)) {
        m_refused.append({lineNumber, QStringLiteral("Steuerzeichen im Dok-Kürzel")});
        return;
    }
    if (HasControlCharacter(record.ortskenner)) {
        m_refused.append({lineNumber, QStringLiteral("Steuerzeichen im Ortskenner")});
        return;
    }
    // Finding the row is part of the run; a failure there ends it.
    rs.Seek("=", record.dok);
    const bool found = !rs.NoMatch();
    if (found && !Differs(rs.Fields("Dok").Value(), record.dok) &&
        !Differs(rs.Fields("Ortskenner").Value(), record.ortskenner) &&
        (rs.Fields("IndexDistrikt").isNull() ||
         rs.Fields("IndexDistrikt").toLongLong() == record.distrikt))
        return;
    try {
        if (found)
            rs.Edit();
        else
            rs.AddNew();
        rs.Fields("Dok") = record.dok;
        rs.Fields("Ortskenner") = record.ortskenner;
        rs.Fields("IndexDistrikt") = record.distrikt;
        rs.Update();
        ++(found ? m_changed : m_added);
    } catch (const MurvexError &error) {
        // Only the table's refusal of this row passes the line over; any other error (a full
        // disk) ends the run.
        if (!DbError::RefusesRow(error.number()))
            throw;
        if (rs.EditMode() != 0)
            rs.CancelUpdate();
        m_refused.append({lineNumber, QString::number(error.number()) + ", " +
                                          error.description()});
    }
}

QString clsDokImport::ResultText() const
{
    QString text = QStringLiteral("Eingabedatei verarbeitet.") + kCrLf + kCrLf +
                   QString::number(m_read) + " Eingelesene Sätze" + kCrLf +
                   QString::number(m_added) + " Neue Dok's" + kCrLf +
                   QString::number(m_changed) + " Geänderte Dok's" + kCrLf;
    if (m_refused.isEmpty())
        return text;
    text += kCrLf;
    text += QStringLiteral("Nicht übernommene Zeilen :") + kCrLf;
    for (int i = 0; i < m_refused.size() && i < kMaxRefusalsShown; ++i)
        text += "Zeile " + QString::number(m_refused[i].line) + ": " + m_refused[i].reason +
                kCrLf;
    if (m_refused.size() > kMaxRefusalsShown)
        text += QStringLiteral("…") + kCrLf;
    return text;
}
