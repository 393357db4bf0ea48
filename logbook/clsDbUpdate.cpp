#include "logbook/clsDbUpdate.h"

#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/Hourglass.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "startup/clsOptionen.h"
#include "startup/modCharChange.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QFile>

#include <limits>

namespace {
const QString kLogbuch = QStringLiteral("tblLogbuch");
const QString kDoks = QStringLiteral("tblDoks");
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

void clsDbUpdate::RenewIndex(const QString &field)
{
    Tolerant(kLogbuch, [&] { m_db->DeleteIndex(kLogbuch, field); });
    Tolerant(kLogbuch, [&] {
        IndexDef index = Database::CreateIndex(field);
        index.Fields = QStringList{field};
        index.Unique = false;
        index.Primary = false;
        index.IgnoreNulls = false;
        m_db->AppendIndex(kLogbuch, index);
    });
}

void clsDbUpdate::FillCallVerkehrtMitSelect()
{
    Tolerant(kLogbuch, [&] {
        Recordset rs = m_db->OpenRecordset(kLogbuch, dbOpenTable);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            const DbValue call = rs.Fields(QStringLiteral("CallVerkehrtMit")).Value();
            DbValue select;
            if (!call.isNull()) {
                const QString base = GetBaseCall(FormatCall(call.toString().trimmed()));
                if (base.size() > kSelectSize) {
                    // One over-long call must not lock the user out of every later start.
                    Log(QStringLiteral("Qso ") + rs.Fields(QStringLiteral("IndexLogbuch")).toString()
                        + QStringLiteral(": Basis-Rufzeichen länger als 13 Zeichen, "
                                         "CallVerkehrtMitSelect bleibt leer"));
                } else {
                    select = DbValue(base);
                }
            }
            rs.Edit();
            rs.Fields(QStringLiteral("CallVerkehrtMitSelect")) = select;
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
    });
}

void clsDbUpdate::FillBoolean(const QString &table, const QString &field, bool value)
{
    Tolerant(table, [&] {
        Recordset rs = m_db->OpenRecordset(table, dbOpenTable);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            rs.Edit();
            rs.Fields(field) = DbValue(value);
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
    });
}

void clsDbUpdate::Step204()
{
    Log(QStringLiteral("Beginne mit Modifikationen für Version 2.04"));
    Begin();
    Status(QStringLiteral("Füge Feld CallVerkehrtMitSelect an Tabelle tblLogbuch an"));
    AddField(kLogbuch, QStringLiteral("CallVerkehrtMitSelect"), dbText, kSelectSize, false);
    Log(QStringLiteral("Anfügen erfolgreich"));
    Status(QStringLiteral("Modifiziere Feld CallVerkehrtMitSelect in Tabelle tblLogbuch"));
    Tolerant(kLogbuch, [&] {
        m_db->SetFieldProperties(kLogbuch, QStringLiteral("CallVerkehrtMitSelect"), false, true);
    });
    Log(QStringLiteral("Modifizieren erfolgreich"));
    Status(QStringLiteral("Füge Index für Feld CallVerkehrtMit an Tabelle tblLogbuch an"));
    RenewIndex(QStringLiteral("CallVerkehrtMit"));
    Log(QStringLiteral("Anfügen erfolgreich"));
    Status(QStringLiteral("Füge Index für Feld CallVerkehrtMitSelect an Tabelle tblLogbuch an"));
    RenewIndex(QStringLiteral("CallVerkehrtMitSelect"));
    Log(QStringLiteral("Anfügen erfolgreich"));
    Status(QStringLiteral("Füge Daten in Feld CallVerkehrtMitSelect in Tabelle tblLogbuch ein"));
    FillCallVerkehrtMitSelect();
    Log(QStringLiteral("Anfügen erfolgreich"));
    Commit();
    Log(QStringLiteral("Modifikationen für Version 2.04 beendet"));
    Log(QString());
}

void clsDbUpdate::Step205()
{
    Log(QStringLiteral("Beginne mit Modifikationen für Version 2.05"));
    Begin();
    Status(QStringLiteral("Füge Feld CallRuftOp an Tabelle tblLogbuch an"));
    AddField(kLogbuch, QStringLiteral("CallRuftOp"), dbText, 50, true);
    Log(QStringLiteral("Anfügen erfolgreich"));
    Status(QStringLiteral("Füge Feld CallRuftQth an Tabelle tblLogbuch an"));
    AddField(kLogbuch, QStringLiteral("CallRuftQth"), dbText, 50, true);
    Log(QStringLiteral("Anfügen erfolgreich"));
    Commit();
    Log(QStringLiteral("Modifikationen für Version 2.05 beendet"));
    Log(QString());
}

void clsDbUpdate::Step206()
{
    Log(QStringLiteral("Beginne mit Modifikationen für Version 2.06"));
    Begin();
    Status(QStringLiteral("Füge Feld NeverChange an Tabelle tblDoks an"));
    AddField(kDoks, QStringLiteral("NeverChange"), dbBoolean, 0, false);
    Log(QStringLiteral("Anfügen erfolgreich"));
    if (!m_fieldExisted) {
        Status(QStringLiteral("Füge Daten in Feld NeverChange in Tabelle tblDoks ein"));
        FillBoolean(kDoks, QStringLiteral("NeverChange"), false);
        Log(QStringLiteral("Anfügen erfolgreich"));
    }
    Commit();
    Log(QStringLiteral("Modifikationen für Version 2.06 beendet"));
    Log(QString());
}

void clsDbUpdate::Step207()
{
    Log(QStringLiteral("Beginne mit Modifikationen für Version 2.07"));
    Begin();
    Status(QStringLiteral("Füge Feld SwlModus an Tabelle tblLogbuch an"));
    AddField(kLogbuch, QStringLiteral("SwlModus"), dbBoolean, 0, false);
    Log(QStringLiteral("Anfügen erfolgreich"));
    if (!m_fieldExisted) {
        Status(QStringLiteral("Füge Daten in Feld SwlModus in Tabelle tblLogbuch ein"));
        FillBoolean(kLogbuch, QStringLiteral("SwlModus"), true);
        Log(QStringLiteral("Anfügen erfolgreich"));
    }
    Commit();
    Log(QStringLiteral("Modifikationen für Version 2.07 beendet"));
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
            const QString reason = m_log->errorString();
            m_log.reset();
            throw MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + reason);
        }

        Log(QStringLiteral("Beginn DB-Update"));
        Log(QStringLiteral("Festgestellte letzte Programmversion : ") + lastVersion);
        Log(QStringLiteral("Aktuelle Programmversion             : ") + settings.AppVersionNummer()
            + QStringLiteral(" Build-Id ") + settings.AppBuildId());
        Log(QString());

        *m_db = OpenDatabase(settings.RunPathDB(), false, false);
        Log(QStringLiteral("Datenbank erfolgreich eröffnet : ") + settings.RunPathDB());
        Log(QString());

        if (number < 204)
            Step204();
        if (number < 205)
            Step205();
        if (number < 206)
            Step206();
        if (number < 207)
            Step207();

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
