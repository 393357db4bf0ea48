// The file and outside-program routines that windows of every folder use.
#include "startup/modFiles.h"

#include "platform/desktop/Shell.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QFileInfo>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

void OpenExportFile(QWidget *, const QString &outputType, const QString &fileName)
{
    if (!Settings().OpenAfterExport())
        return;
    QString program;
    if (outputType == QLatin1String("1"))
        program = Settings().PathEditor();
    else if (outputType == QLatin1String("5"))
        program = Settings().PathCSV();
    else if (outputType == QLatin1String("2"))
        program = Settings().PathBrowser();
    else
        return;

    if (program.isEmpty()) {
        // Whether the desktop knows a program for the file is not looked at.
        OpenWithAssociatedProgram(fileName);
        return;
    }
    // The program gets the file as its one argument; nothing passes through a shell.
    if (!StartProgram(program, {fileName}))
        ShowErrorBox(53, QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden.")
                             .arg(program),
                     Settings().AppName() + " - OpenExportFile");
}

namespace {
void StartCdProgram(const QString &program, const QString &missingText)
{
    const QString title = QStringLiteral("Schwerwiegender Fehler");
    if (!FileExists(program)) {
        MsgBox(missingText, Vb::Critical, title + " !!!");
        return;
    }
    if (!StartProgram(program, {}))
        ShowErrorBox(70, QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden.")
                             .arg(program),
                     title);
}
}

void StartQrzDatabase()
{
    StartCdProgram(Settings().PathQrzDatabase(),
                   QStringLiteral("CD QRZ! Ham Radio nicht eingelegt !!!"));
}

void StartQslRoutes()
{
    StartCdProgram(Settings().PathQslRoutes(), QStringLiteral("CD Qsl-Routes nicht eingelegt !!!"));
}
