#include "logbook/clsDbUpdate.h"

#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "platform/files/AppPath.h"
#include "platform/files/OsError.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "startup/clsOptionen.h"
#include "startup/modCharChange.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QFile>

#include <limits>
#include <vector>

namespace {
const QString kLogbuch = QStringLiteral("tblLogbuch");
constexpr int kSelectSize = 13;
}

clsDbUpdate::clsDbUpdate() = default;
clsDbUpdate::~clsDbUpdate() = default;

qint32 clsDbUpdate::VersionNumber(const QString &lastVersion)
{
    const QString digits = CharChange(lastVersion, QStringLiteral("."), QString(""));
    const QString text = digits.trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        throw MurvexError(13, QStringLiteral("Typen unverträglich"));
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw MurvexError(6, QStringLiteral("Überlauf"));
    return qint32(value);
}

void clsDbUpdate::Log(const QString &line)
{
    if (!m_log || !m_log->isOpen())
        return;
    m_log->write(line.toUtf8());
    m_log->write("\r\n");
    m_log->flush();
}

void clsDbUpdate::Status(const QString &text)
{
    if (m_status)
        m_status(text);
    Log(text);
}

void clsDbUpdate::RequireTable(const QString &table) const
{
    if (!m_db->HasTable(table))
        DbError::Raise(DbError::TableDoesNotExist, table);
}

void clsDbUpdate::Tolerant(const QString &table, const std::function<void()> &action)
{
    try {
        RequireTable(table);
        action();
    } catch (const MurvexError &error) {
        switch (error.number()) {
        case DbError::FieldDefinedTwice:
            m_fieldExisted = true;
            break;
        case DbError::ItemNotFound:
        case DbError::IndexExists:
            break;
        case DbError::TableDoesNotExist:
            Log(QStringLiteral("Tabelle ") + table + QStringLiteral(" nicht vorhanden, Schritt übersprungen"));
            break;
        default:
            throw;
        }
    }
}

void clsDbUpdate::Begin()
{
    m_db->BeginTrans();
    m_inTransaction = true;
}

void clsDbUpdate::Commit()
{
    m_db->CommitTrans();
    m_inTransaction = false;
}

void clsDbUpdate::AddField(const QString &table, const QString &field, int type, int size,
                           bool presetProperties)
{
    m_fieldExisted = false;
    Tolerant(table, [&] {
        FieldDef def = Database::CreateField(field, type, size);
        if (presetProperties) {
            def.Required = false;
            def.AllowZeroLength = true;
        }
        m_db->AppendField(table, def);
    });
}

void clsDbUpdate::RenewIndex(const QString &table, const QString &field)
{
    Tolerant(table, [&] { m_db->DeleteIndex(table, field); });
    Tolerant(table, [&] {
        IndexDef index = Database::CreateIndex(field);
        index.Fields = QStringList{field};
        index.Unique = false;
        index.Primary = false;
        index.IgnoreNulls = false;
        m_db->AppendIndex(table, index);
    });
}

// The search field of a QSO: the base call of its partner's call, Null when there is no call
// or when the base call does not fit the field.
static DbValue CallVerkehrtMitSelectOf(const DbValue &call)
{
    if (call.isNull())
        return DbValue();
    QString base = GetBaseCall(FormatCall(call.toString().trimmed()));
    if (base.size() > kSelectSize)
        return DbValue();
    return DbValue(std::move(base));
}

// An index that only makes a search faster: made where it is missing, kept where it is there,
// and never named in the log or the status line (the log stays what users know).
void clsDbUpdate::AddIndexQuietly(const QString &table, const QString &name,
                                  const QStringList &fields)
{
    if (!m_db->HasTable(table))
        return;
    try {
        IndexDef index = Database::CreateIndex(name);
        index.Fields = fields;
        m_db->AppendIndex(table, index);
    } catch (const MurvexError &error) {
        if (error.number() != DbError::IndexExists)
            throw;
    }
}

void clsDbUpdate::FillCallVerkehrtMitSelect()
{
    // One statement for every row; a walk that writes row by row takes minutes on a big
    // logbook, and the update blocks the start.
    Tolerant(kLogbuch, [&] {
        m_db->RegisterFunction(QStringLiteral("murvex_call_select"), CallVerkehrtMitSelectOf);
        m_db->Execute(QStringLiteral("UPDATE tblLogbuch "
                                     "SET CallVerkehrtMitSelect = murvex_call_select(CallVerkehrtMit)"));
        // A call gives Null only when its base call is too long. One over-long call must not
        // lock the user out of every later start: the QSO is named in the log, in table order.
        Recordset rs = m_db->OpenRecordset(
            QStringLiteral("SELECT IndexLogbuch FROM tblLogbuch WHERE CallVerkehrtMit Is Not Null "
                           "AND CallVerkehrtMitSelect Is Null ORDER BY IndexLogbuch"),
            dbOpenDynaset);
        while (!rs.Eof()) {
            Log(QStringLiteral("Qso ") + rs.Fields(QStringLiteral("IndexLogbuch")).toString()
                + QStringLiteral(": Basis-Rufzeichen länger als 13 Zeichen, "
                                 "CallVerkehrtMitSelect bleibt leer"));
            rs.MoveNext();
        }
        rs.Close();
    });
}

void clsDbUpdate::FillBoolean(const QString &table, const QString &field, bool value)
{
    // Every row gets the same value: one statement instead of a walk over the rows.
    Tolerant(table, [&] {
        m_db->Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3")
                          .arg(table, field, value ? QStringLiteral("True") : QStringLiteral("False")));
    });
}

// One action of a version step: what it does, to which field of which table. Its status
// line and its closing log line follow from what it does.
struct clsDbUpdate::Action {
    enum Work { AddField, AllowEmpty, RenewIndex, FillSelect, FillBoolean, QuietIndex } work;
    const char *table;
    const char *field;
    int type = 0;                    // AddField: the field's type and text size
    int size = 0;
    bool presetProperties = false;   // AddField: not required, empty texts allowed
    bool value = false;              // FillBoolean: the value of every row
    const char *indexFields = nullptr;   // QuietIndex: its fields ("A,B"), else `field` alone
};

struct clsDbUpdate::Step {
    qint32 version;                  // runs when the recorded version is lower
    const char *name;
    std::vector<Action> actions;
};

// The schema changes of the program versions after 2.03, in the order they run.
const std::vector<clsDbUpdate::Step> &clsDbUpdate::Steps()
{
    using A = Action;
    static const std::vector<Step> steps = {
        {204, "2.04",
         {{A::AddField, "tblLogbuch", "CallVerkehrtMitSelect", dbText, kSelectSize},
          {A::AllowEmpty, "tblLogbuch", "CallVerkehrtMitSelect"},
          {A::RenewIndex, "tblLogbuch", "CallVerkehrtMit"},
          {A::RenewIndex, "tblLogbuch", "CallVerkehrtMitSelect"},
          {A::FillSelect, "tblLogbuch", "CallVerkehrtMitSelect"}}},
        {205, "2.05",
         {{A::AddField, "tblLogbuch", "CallRuftOp", dbText, 50, true},
          {A::AddField, "tblLogbuch", "CallRuftQth", dbText, 50, true}}},
        {206, "2.06",
         {{A::AddField, "tblDoks", "NeverChange", dbBoolean},
          {A::FillBoolean, "tblDoks", "NeverChange", 0, 0, false, false}}},
        {207, "2.07",
         {{A::AddField, "tblLogbuch", "SwlModus", dbBoolean},
          {A::FillBoolean, "tblLogbuch", "SwlModus", 0, 0, false, true},
          // The count of labels to print at every start reads this index, not the table.
          {A::QuietIndex, "tblLogbuch", "QslAb"},
          // The logbook list's order: read along this index, not sorted row by row.
          {.work = A::QuietIndex, .table = "tblLogbuch", .field = "CallRuftDatumZeit",
           .indexFields = "CallRuft,Datum,Zeit"}}},
    };
    return steps;
}

void clsDbUpdate::Run(const Action &action)
{
    const QString table = QString::fromUtf8(action.table);
    const QString field = QString::fromUtf8(action.field);
    switch (action.work) {
    case Action::AddField:
        Status(QStringLiteral("Füge Feld %1 an Tabelle %2 an").arg(field, table));
        AddField(table, field, action.type, action.size, action.presetProperties);
        Log(QStringLiteral("Anfügen erfolgreich"));
        break;
    case Action::AllowEmpty:
        Status(QStringLiteral("Modifiziere Feld %1 in Tabelle %2").arg(field, table));
        Tolerant(table, [&] { m_db->SetFieldProperties(table, field, false, true); });
        Log(QStringLiteral("Modifizieren erfolgreich"));
        break;
    case Action::RenewIndex:
        Status(QStringLiteral("Füge Index für Feld %1 an Tabelle %2 an").arg(field, table));
        RenewIndex(table, field);
        Log(QStringLiteral("Anfügen erfolgreich"));
        break;
    case Action::QuietIndex:
        AddIndexQuietly(table, field,
                        action.indexFields ? QString::fromUtf8(action.indexFields).split(u',')
                                           : QStringList{field});
        break;
    case Action::FillSelect:
    case Action::FillBoolean:
        // A boolean field that was there already keeps its values; the search field is
        // derived anew in any case.
        if (action.work == Action::FillBoolean && m_fieldExisted)
            break;
        Status(QStringLiteral("Füge Daten in Feld %1 in Tabelle %2 ein").arg(field, table));
        if (action.work == Action::FillSelect)
            FillCallVerkehrtMitSelect();
        else
            FillBoolean(table, field, action.value);
        Log(QStringLiteral("Anfügen erfolgreich"));
        break;
    }
}

// One version step is one transaction, so a step that stops half way is undone.
void clsDbUpdate::RunStep(const Step &step)
{
    const QString name = QString::fromUtf8(step.name);
    Log(QStringLiteral("Beginne mit Modifikationen für Version ") + name);
    Begin();
    for (const Action &action : step.actions)
        Run(action);
    Commit();
    Log(QStringLiteral("Modifikationen für Version ") + name + QStringLiteral(" beendet"));
    Log(QString());
}

bool clsDbUpdate::DbUpdate()
{
    clsOptionen &settings = Settings();
    bool result = true;
    Hourglass hourglass;
    m_db = std::make_unique<Database>();
    try {
        const QString lastVersion = settings.LastVersion();
        const qint32 number = VersionNumber(lastVersion);

        m_updateLogFileName = AppPath() + QStringLiteral("DB-Update-Protokoll vom ")
                              + ClockNowLocal().toString(QStringLiteral("dd.MM.yyyy HH.mm.ss"))
                              + QStringLiteral(".txt");
        m_log = std::make_unique<QFile>(m_updateLogFileName);
        if (!m_log->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const MurvexError error = OsError::WriteError(m_updateLogFileName, *m_log);
            m_log.reset();
            throw error;
        }

        Log(QStringLiteral("Beginn DB-Update"));
        Log(QStringLiteral("Festgestellte letzte Programmversion : ") + lastVersion);
        Log(QStringLiteral("Aktuelle Programmversion             : ") + settings.AppVersionNummer()
            + QStringLiteral(" Build-Id ") + settings.AppBuildId());
        Log(QString());

        *m_db = OpenDatabase(settings.RunPathDB(), false, false);
        Log(QStringLiteral("Datenbank erfolgreich eröffnet : ") + settings.RunPathDB());
        Log(QString());

        for (const Step &step : Steps())
            if (number < step.version)
                RunStep(step);

        Status(QStringLiteral("Ende DB-Update - ohne Fehler"));
    } catch (const std::exception &error) {
        result = false;
        // The step that stopped is undone as a whole; the next run does it again.
        if (m_inTransaction) {
            m_inTransaction = false;
            try {
                m_db->Rollback();
            } catch (...) {
            }
        }
        hourglass.restore();
        ShowErrorBox(error, settings.AppName() + QStringLiteral(" - DbUpdate"));
        Status(QStringLiteral("Ende DB-Update - nach Fehler !!!!!"));
    }

    try {
        if (m_log)
            m_log->close();
        m_log.reset();
        m_db->Close();
        m_db.reset();
    } catch (...) {
    }
    return result;
}
