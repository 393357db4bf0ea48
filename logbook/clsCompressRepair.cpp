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

#include <algorithm>

QString clsCompressRepair::RepairFailureText(int number, const QString &description)
{
    return QStringLiteral("Reparatur nicht erfolgreich!\rFehlernummer: ") + QString::number(number)
           + QStringLiteral("\r") + description;
}

QString clsCompressRepair::FindingsText(const DBEngine::RepairResult &check)
{
    const QStringList &findings = check.findings;
    const qsizetype shown = std::min<qsizetype>(findings.size(), kFindingsShown);
    const QString count = (check.stoppedAtLimit() ? QStringLiteral("mindestens ") : QString())
                          + QString::number(findings.size());
    QString text = findings.size() == 1
                       ? QStringLiteral("Die Prüfung fand einen Fehler in der Datenbank:")
                   : shown == findings.size()
                       ? QStringLiteral("Die Prüfung fand %1 Fehler in der Datenbank:").arg(count)
                       : QStringLiteral("Die Prüfung fand %1 Fehler in der Datenbank, die ersten %2:")
                             .arg(count)
                             .arg(shown);
    for (qsizetype i = 0; i < shown; ++i)
        text += QStringLiteral("\r") + findings[i];
    return text + QStringLiteral("\rDie Datenbank wurde weder verändert noch komprimiert.");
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

DBEngine::RepairResult clsCompressRepair::Check(const QString &path)
{
    AtMoment(Moment::Checking);
    return DBEngine::RepairDatabase(path);
}

void clsCompressRepair::CheckRoom(const QString &path, const QString &safetyCopyPath)
{
    DBEngine::CheckRoomForCompact(path, DBEngine::RoomForCompact(path), safetyCopyPath);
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

    // A compact or a safety copy that surely cannot fit is refused before anything is written.
    for (;;) {
        try {
            CheckRoom(settings.RunPathDB(), safetyCopyPath);
            break;
        } catch (const std::exception &failure) {
            if (!retry(failure))
                return Outcome::Stopped;
        }
    }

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
            // A check that another program's hold, a full disk or a size limit stops is told as
            // that cause (below); only what the file itself holds is a failed repair. Faults
            // of indexes that the rebuild mended let the compact go on.
            if (const DBEngine::RepairResult check = Check(pathDB); !check.sound()) {
                hourglass.restore();
                MsgBox(RepairFailureText(DbError::Corrupt, FindingsText(check)),
                       Vb::OKOnly, settings.AppName());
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
