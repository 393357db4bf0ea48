#include "logbook/clsCompressRepair.h"

#include "logbook/clsBackupCopy.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/Hourglass.h"
#include "platform/MsgBox.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

QString clsCompressRepair::RepairFailureText(int number, const QString &description)
{
    return QStringLiteral("Reparatur nicht erfolgreich!\rFehlernummer: ") + QString::number(number)
           + QStringLiteral("\r") + description;
}

void clsCompressRepair::DropQueryDefs(const QString &pathDB)
{
    // The database closes when it goes out of scope, also after a failed deletion.
    Database db = OpenDatabase(pathDB, false, false);
    const QStringList names = db.QueryDefNames();
    for (const QString &name : names) {
        db.DeleteQueryDef(name);
        DBEngine::Idle();
    }
    db.Close();
}

QList<std::pair<int, QString>> clsCompressRepair::Check(const QString &path, const QString &named)
{
    QList<std::pair<int, QString>> findings;
    try {
        const QStringList found = DBEngine::RepairDatabase(path);
        for (const QString &finding : found)
            findings.append({DbError::Corrupt, finding});
    } catch (const MurvexError &error) {
        // A file that another program holds is no fault of the file: told as a lock.
        if (error.number() == DbError::CouldNotUpdateLocked)
            throw;
        findings.append({error.number(), error.description()});
    }
    if (path != named)
        for (auto &finding : findings)
            finding.second.replace(path, named);
    return findings;
}

void clsCompressRepair::ReportRepairFailure(const QList<std::pair<int, QString>> &findings)
{
    for (const auto &[number, description] : findings)
        MsgBox(RepairFailureText(number, description), Vb::OKOnly, Settings().AppName());
}

clsCompressRepair::Outcome clsCompressRepair::Start(bool dropQueryDefs, const QString &safetyCopyPath)
{
    clsOptionen &settings = Settings();
    Hourglass hourglass;
    settings.setCompressRepairPath(safetyCopyPath);

    // A failure in these steps is reported by number; Retry resumes at the safety copy.
    auto retry = [&](const std::exception &failure) {
        hourglass.restore();
        if (auto *own = dynamic_cast<const MurvexError *>(&failure))
            return clsBackupCopy::AskRetry(*own);
        ShowErrorBox(failure, settings.AppName());
        return false;
    };

    if (dropQueryDefs) {
        try {
            DropQueryDefs(settings.RunPathDB());
        } catch (const std::exception &failure) {
            if (!retry(failure))
                return Outcome::Stopped;
        }
    }

    for (;;) {
        const QString pathDB = settings.RunPathDB();
        try {
            clsBackupCopy::CopyDatabase(pathDB, safetyCopyPath);
        } catch (const std::exception &failure) {
            if (retry(failure))
                continue;
            return Outcome::Stopped;
        }

        try {
            if (const auto findings = Check(pathDB, pathDB); !findings.isEmpty()) {
                hourglass.restore();
                ReportRepairFailure(findings);
                return Outcome::RepairFailed;
            }
            // The compacted file goes beside the database under a name of the program's own;
            // it is removed again unless it replaces the database.
            FileOps::Replacement compacted(pathDB);
            DBEngine::CompactInto(pathDB, compacted.file(), pathDB);
            if (const auto findings = Check(compacted.file(), pathDB); !findings.isEmpty()) {
                // A compacted file that does not pass its check never replaces the database.
                hourglass.restore();
                ReportRepairFailure(findings);
                return Outcome::RepairFailed;
            }
            // Replaces the database in one rename once the compacted data is complete and on
            // disk.
            compacted.Commit();
        } catch (const std::exception &failure) {
            if (retry(failure))
                continue;
            return Outcome::Stopped;
        }
        hourglass.restore();
        return Outcome::Done;
    }
}
