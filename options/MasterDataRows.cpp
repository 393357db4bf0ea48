#include "options/MasterDataRows.h"

#include "platform/db/Db.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

namespace {
// The database every other user of the run opens.
QString DatabasePath() { return Settings().RunPathDB(); }

// The subject's table, opened shared and writable (the loaders too).
struct OpenTable {
    Database db;
    Recordset rs;
};

OpenTable Open(const char *table)
{
    OpenTable open{OpenDatabase(DatabasePath(), false, false), Recordset()};
    open.rs = open.db.OpenRecordset(QString::fromLatin1(table), dbOpenTable);
    return open;
}

// True when a QSO's `field` holds the key (a field that holds no value never equals it).
bool Used(Database &db, const char *field, qint32 key)
{
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(*) AS Anzahl FROM tblLogbuch WHERE %1 = %2;")
            .arg(QString::fromLatin1(field))
            .arg(key));
    return rs.Fields("Anzahl").toLongLong() > 0;
}

// Moves to the row of the key through the named index; false when no row has it.
bool SeekRow(OpenTable &open, const char *index, qint32 key)
{
    open.rs.SetIndex(QString::fromLatin1(index));
    open.rs.Seek("=", key);
    return !open.rs.NoMatch();
}
} // namespace

const MasterDataRows::Table &MasterDataRows::TableOf(Subject subject)
{
    static const Table tables[] = {
        /* OwnCall    */ {"tblEigeneCalls", "IndexEigenesCall", "IndexEigenesCall",
                          "EigenesCall", &SelectedId, "EigenesCall"},
        /* OwnDok     */ {"tblEigeneDoks", "IndexDok", "IndexDok", "Dok", &SelectedId,
                          "EigenerDok"},
        /* OwnLocator */ {"tblLocator", "IndexLocator", "IndexLocator", "Locator", &SelectedId,
                          "EigenerLocator"},
        /* OwnStation */ {"tblStationen", "PrimaryKey", "IndexStation", "Station", &SelectedId,
                          "EigeneStation"},
        /* OwnAntenne */ {"tblAntennen", "PrimaryKey", "IndexAntenne", "Antenne", &SelectedId,
                          "EigeneAntenne"},
        /* Merker     */ {"tblMerkzettel", "InfoId", "InfoId", "Info", &SelectedInfoId, nullptr},
    };
    return tables[subject];
}

std::optional<QString> MasterDataRows::Load(Subject subject)
{
    const Table &t = TableOf(subject);
    OpenTable open = Open(t.table);
    if (!SeekRow(open, t.index, *t.sharedKey))
        return std::nullopt;
    return open.rs.Fields(t.textField).toStringOrEmpty();
}

MasterDataRows::Outcome MasterDataRows::New(Subject subject, const QString &text)
{
    const Table &t = TableOf(subject);
    OpenTable open = Open(t.table);
    open.rs.AddNew();
    open.rs.Fields(t.textField) = text;
    const qint32 key = open.rs.Fields(t.key).toInt();
    open.rs.Update();
    // Only a stored row's key is handed back; a failed store leaves the variable alone.
    *t.sharedKey = key;
    return Outcome::Stored;
}

MasterDataRows::Outcome MasterDataRows::Edit(Subject subject, const QString &text)
{
    const Table &t = TableOf(subject);
    OpenTable open = Open(t.table);
    if (!SeekRow(open, t.index, *t.sharedKey))
        return Outcome::KeyGone;
    open.rs.Edit();
    open.rs.Fields(t.textField) = text;
    open.rs.Update();
    return Outcome::Stored;
}

MasterDataRows::Outcome MasterDataRows::Delete(Subject subject)
{
    const Table &t = TableOf(subject);
    Database db = OpenDatabase(DatabasePath(), false, false);
    Transaction deletion(db);
    Recordset rs = db.OpenRecordset(QString::fromLatin1(t.table), dbOpenTable);
    rs.SetIndex(QString::fromLatin1(t.index));
    rs.Seek("=", *t.sharedKey);
    Outcome outcome = Outcome::Stored;
    if (rs.NoMatch())
        outcome = Outcome::KeyGone;
    else if (t.logbookField && Used(db, t.logbookField, *t.sharedKey))
        outcome = Outcome::InUse;
    else
        rs.Delete();
    rs.Close();
    deletion.Commit();
    return outcome;
}

bool MasterDataRows::InUse(Subject subject, qint32 key)
{
    const Table &t = TableOf(subject);
    if (!t.logbookField)
        return false;
    Database db = OpenDatabase(DatabasePath(), false, true);
    return Used(db, t.logbookField, key);
}

void MasterDataRows::ShowInUseWarning()
{
    MsgBox(QStringLiteral("Dieser Eintrag kann nicht gelöscht werden,\r\nda er noch benötigt wird !!!"),
           Vb::Exclamation | Vb::OKOnly, Settings().AppName());
}
