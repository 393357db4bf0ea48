#include "output/ExportCommand.h"

#include "output/frmOutput.h"
#include "output/modOutput.h"
#include "platform/widgets/ModalWindow.h"
#include "startup/modGlobals.h"
#include "startup/modFiles.h"

QString OutputTypeOfFormat(const QString &format)
{
    if (format == QLatin1String("Text"))
        return QStringLiteral("1");
    if (format == QLatin1String("Text/CSV"))
        return QStringLiteral("5");
    if (format == QLatin1String("Html"))
        return QStringLiteral("2");
    return QString();
}

bool RunExportCommand(QWidget *window, const QString &title, const ReportRoutine &report,
                      const QStringList &optionTexts)
{
    OutputTitle = title;
    OutputOption1Text = optionTexts.value(0);
    OutputOption2Text = optionTexts.value(1);
    OutputOption3Text = optionTexts.value(2);
    OutputFileName.clear();
    {
        frmOutput dialog(window);
        ShowModalDialog(dialog);
    }
    if (!DialogResult)
        return false;
    const QString type = OutputTypeOfFormat(OutputFormat);
    if (type.isEmpty())
        return false;
    // The report may change the shared hand-over (another export); the file is kept here.
    const QString file = OutputFileName;
    if (!report(type, file))
        return false;
    OpenExportFile(window, type, file);
    return true;
}
