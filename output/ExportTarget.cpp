#include "output/ExportTarget.h"

#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <filesystem>
#include <system_error>

namespace {
// Both paths name one existing file (same device and file number).
bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}
}

bool IsProgramDatabase(const QString &path)
{
    return SameFile(path, Settings().PathDB()) || SameFile(path, Settings().RunPathDB()) || SameFile(path, Settings().SystemDB());
}

void RefuseProgramDatabaseTarget()
{
    MsgBox(QStringLiteral("Die Exportdatei darf nicht die Murvex-Datenbank selbst sein !!!"),
           Vb::Critical | Vb::OKOnly, Settings().AppName());
}
