#include "logbook/clsBackupCopy.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "platform/files/HoldWait.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFileInfo>

namespace clsBackupCopy {

namespace {
QString CanonicalPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A file that does not exist yet: resolve its folder, keep its name.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return CanonicalPath(a) == CanonicalPath(b);
}

void CopyDatabase(const QString &source, const QString &target)
{
    if (SameFile(source, target))
        throw MurvexError(kTargetIsDatabase,
                          QStringLiteral("Die Sicherungsdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
    if (target.trimmed().isEmpty())
        throw MurvexError(52, QStringLiteral("Dateiname oder -nummer falsch"));
    DBEngine::CopyDatabase(source, target);
}

QString InUseSentence()
{
    return QStringLiteral("Die Murvex-Datenbank wird gerade von einem anderen Programm "
                          "verwendet !!!");
}

QString InUseText()
{
    return InUseSentence()
           + QStringLiteral("\r\nIhre Logbuch-Daten wurden nicht verändert. Sobald das "
                            "andere Programm die Datenbank freigibt, können Sie es mit "
                            "\"Wiederholen\" noch einmal versuchen.");
}

QString ListsNotLoadedText()
{
    return InUseSentence()
           + QStringLiteral("\r\nDie Auswahllisten konnten nicht geladen werden.");
}

void TellListsNotLoaded(const QString &pathDB, const QString &text)
{
    if (TellNow(OutsideCause::Hold, pathDB))
        MsgBox(text.isEmpty() ? ListsNotLoadedText() : text, Vb::Critical | Vb::OKOnly,
               Settings().AppName());
}

namespace {
// The error's own description as a line of its own, where it has one.
QString CauseLine(const MurvexError &error)
{
    return error.description().isEmpty() ? QString() : QStringLiteral("\r\n") + error.description();
}

bool AskedForRetry(const MurvexError &error)
{
    const QString title = Settings().AppName();
    switch (error.number()) {
    // The two boxes guess at a cause; the line the system's answer gave follows, so that a
    // refused link or a folder without permission is named as what it is.
    case 70:
        return MsgBox(QStringLiteral("Der Zugriff auf die Murvex-Datenbank wurde verweigert !!!\r\n"
                                     "Eventuell ist die Datenbank von einem anderen Programm geöffnet.")
                          + CauseLine(error),
                      Vb::RetryCancel | Vb::Critical, title)
               == Vb::Retry;
    case 71:
        return MsgBox(QStringLiteral("Der Zugriff auf den Ziel-Datenträger wurde verweigert !!!\r\n"
                                     "Eventuell ist kein Datenträger verfügbar.")
                          + CauseLine(error),
                      Vb::RetryCancel | Vb::Critical, title)
               == Vb::Retry;
    case DbError::CouldNotUpdateLocked:
        // Another program holds the logbook beyond the busy timeout: the step it stopped left
        // the logbook and the target file as they were.
        return MsgBox(InUseText(), Vb::RetryCancel | Vb::Critical, title) == Vb::Retry;
    case kTargetIsDatabase:
        MsgBox(error.description(), Vb::OKOnly | Vb::Critical, title);
        return false;
    default:
        ShowErrorBox(error.number(), error.description(), title);
        return false;
    }
}
}

bool AskRetry(const MurvexError &error)
{
    // The box tells the first failure of its action: each copy, compact step and fill that
    // asks runs first in its click, and "Wiederholen" starts the memory of what was told anew.
    // What it tells spares the rest of the action a second box (the main window rebuilt
    // inside the click).
    RecordTold(error);
    if (!AskedForRetry(error))
        return false;
    HoldWait::ForgetTimeouts();
    return true;
}

bool CopyWithRetry(const QString &source, const QString &target, Hourglass &hourglass)
{
    for (;;) {
        try {
            CopyDatabase(source, target);
            hourglass.restore();
            return true;
        } catch (const MurvexError &error) {
            hourglass.restore();
            if (!AskRetry(error))
                return false;
        } catch (const std::exception &error) {
            hourglass.restore();
            ShowErrorBox(error, Settings().AppName());
            return false;
        }
    }
}
}
