#pragma once
#include "platform/db/DbValue.h"

#include <QString>
#include <QStringList>
#include <memory>

// Recordset types as OpenRecordset takes them.
enum RecordsetTypeEnum { dbOpenTable = 1, dbOpenDynaset = 2 };

// A bookmark: identifies a row of one recordset (only valid on the recordset that gave it).
using DbBookmark = qint64;

class Recordset;
namespace dbdetail { class RecordsetImpl; }

// One field of the current row of a recordset, by name. Reading gives the row's value (or the
// value being edited after AddNew/Edit); assigning is only allowed after AddNew or Edit.
//   rs.Fields("CallRuft") = "DL1ABC";      QString call = rs.Fields("CallRuft").toString();
class Field {
public:
    QString Name() const;
    DbValue Value() const;
    void SetValue(const DbValue &value);
    Field &operator=(const DbValue &value) { SetValue(value); return *this; }
    Field &operator=(const Field &other) { SetValue(other.Value()); return *this; }
    Field(const Field &) = default;
    operator DbValue() const { return Value(); }

    // Shortcuts to the value's readers.
    bool isNull() const { return Value().isNull(); }
    QString toString() const { return Value().toString(); }
    QString toStringOrEmpty() const { return Value().toStringOrEmpty(); }
    int toInt() const { return Value().toInt(); }
    qint64 toLongLong() const { return Value().toLongLong(); }
    double toDouble() const { return Value().toDouble(); }
    bool toBool() const { return Value().toBool(); }
    QDate toDate() const { return Value().toDate(); }
    QTime toTime() const { return Value().toTime(); }

private:
    friend class Recordset;
    Field(dbdetail::RecordsetImpl *rs, int column) : m_rs(rs), m_column(column) {}
    dbdetail::RecordsetImpl *m_rs;
    int m_column;
};

// A set of rows from one table (table recordset, optionally ordered by a named index and
// searched with Seek) or from SQL text (dynaset). The rows are read when the recordset opens
// (a table recordset reads them when it first moves), so no read transaction stays open
// between calls: another open of the same file may change rows meanwhile.
//
// Every Update is final at once. Errors are thrown as MurvexError with the engine's numbers
// (DbErrors.h). Names of fields and indexes match without regard to case.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool IsOpen() const;
    void Close();   // never throws; closing a closed recordset does nothing

    // Table recordsets: the index that orders the rows and that Seek searches.
    void SetIndex(const QString &indexName);     // 3015 for an unknown index
    QString Index() const;
    // Seek with the comparison "=" (also "<", "<=", ">=", ">") and one key value; positions on
    // the first matching row in index order, or sets NoMatch.
    void Seek(const QString &comparison, const DbValue &key);
    bool NoMatch() const;

    // Editing: AddNew or Edit, set fields, Update (or CancelUpdate). After AddNew the counter
    // field of the table already holds the new row's id, which is never given out again.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();        // deletes the current row; the position stays until the next move
    int EditMode() const; // 0 none, 1 Edit, 2 AddNew
    DbBookmark LastModified() const;   // the row last added or changed through Update

    // Moving.
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    bool Eof() const;
    bool Bof() const;
    // Number of rows (exact for table recordsets and for dynasets, which read all rows when
    // they open); rows deleted through this recordset are no longer counted.
    long RecordCount() const;
    DbBookmark Bookmark() const;
    void SetBookmark(DbBookmark bookmark);

    // Fields of the current row.
    Field Fields(const QString &name) const;   // 3265 for an unknown name
    Field Fields(const char *name) const;
    Field Fields(int index) const;
    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList FieldNames() const;
    bool HasField(const QString &name) const;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<dbdetail::RecordsetImpl> impl);
    dbdetail::RecordsetImpl &impl() const;
    std::unique_ptr<dbdetail::RecordsetImpl> m_impl;
};
