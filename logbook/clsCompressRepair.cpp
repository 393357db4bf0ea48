#include "logbook/clsCompressRepair.h"

#include "logbook/clsBackupCopy.h"
#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

QString clsCompressRepair::RepairFailureText(int number, const QString &description)
{
    return QStringLiteral("Reparatur nicht erfolgreich!\rFehlernummer: ") + QString::number(number)
           + QStringLiteral("\r") + description;
}

namespace {
clsCompressRepair::MomentSeam &Seam()
{
    static clsCompressRepair::MomentSeam seam;
    return seam;
}
}

void clsCompressRepair::SetMomentSeam(MomentSeam seam) { Seam() = std::move(seam); }

void clsCompressRepair::AtMoment(Moment moment)
{
    if (const MomentSeam &seam = Seam())
        seam(moment);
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

QList<std::pair<int, QString>> clsCompressRepair::Check(const QString &path)
{
    AtMoment(Moment::Checking);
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
            if (const auto findings = Check(pathDB); !findings.isEmpty()) {
                hourglass.restore();
                ReportRepairFailure(findings);
                return Outcome::RepairFailed;
            }
            // The logbook is shared: the compacted data takes the place of the old in the
            // same file, under SQLite's own locks, so nothing another program commits is
            // lost and a program that keeps the file open goes on writing into it. Another
            // program that holds the file beyond the busy timeout stops it with its lock, and
            // the file stays as it was.
            AtMoment(Moment::Compacting);
            DBEngine::CompactInPlace(pathDB);
            // An earlier compact wrote the compacted file beside the logbook; what such a
            // compact left when it was cut off goes now, as it would at its next write.
            FileOps::RemoveLeftoversOf(pathDB);
        } catch (const std::exception &failure) {
            if (retry(failure))
                continue;
            return Outcome::Stopped;
        }
        hourglass.restore();
        return Outcome::Done;
    }
}
