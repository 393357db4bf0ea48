#include "options/MasterDataRows.h"

#include "platform/db/Db.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

namespace {
// The database every other user of the run opens.
QString DatabasePath() { return Settings().PathDB(); }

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
        /* OwnCall    */ {"tblEigeneCalls", "IndexEigenesCall", "IndexEigenesCall", "EigenesCall", &SelectedId},
        /* OwnDok     */ {"tblEigeneDoks", "IndexDok", "IndexDok", "Dok", &SelectedId},
        /* OwnLocator */ {"tblLocator", "IndexLocator", "IndexLocator", "Locator", &SelectedId},
        /* OwnStation */ {"tblStationen", "PrimaryKey", "IndexStation", "Station", &SelectedId},
        /* OwnAntenne */ {"tblAntennen", "PrimaryKey", "IndexAntenne", "Antenne", &SelectedId},
        /* Merker     */ {"tblMerkzettel", "InfoId", "InfoId", "Info", &SelectedInfoId},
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
    OpenTable open = Open(t.table);
    if (!SeekRow(open, t.index, *t.sharedKey))
        return Outcome::KeyGone;
    open.rs.Delete();
    return Outcome::Stored;
}
