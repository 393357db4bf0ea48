#include "platform/desktop/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
ShellHandler g_handler;
}

void SetShellHandler(ShellHandler handler) { g_handler = std::move(handler); }

bool StartProgram(const QString &program, const QStringList &arguments)
{
    if (g_handler)
        return g_handler({ShellCall::Start, program, arguments});
    return QProcess::startDetached(program, arguments);
}

bool OpenWithAssociatedProgram(const QString &pathOrUrl)
{
    if (g_handler)
        return g_handler({ShellCall::Open, pathOrUrl, {}});
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                  : QUrl::fromUserInput(pathOrUrl);
    return QDesktopServices::openUrl(url);
}
