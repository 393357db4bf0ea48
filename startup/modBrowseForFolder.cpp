#include "startup/modBrowseForFolder.h"

#include "platform/widgets/CommonDialog.h"

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &initialFolder)
{
    const std::optional<QString> folder = ShowFolderDialog(owner, title, initialFolder);
    return folder ? StripNull(*folder) : QString();
}

QString StripNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}
