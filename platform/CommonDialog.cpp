#include "platform/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {
CommonDialogHandler g_handler;

std::optional<QString> ask(const CommonDialogCall &call, QWidget *parent)
{
    if (g_handler)
        return g_handler(call);
    QString result;
    switch (call.kind) {
    case CommonDialogCall::OpenFile:
        result = QFileDialog::getOpenFileName(parent, call.title, call.initialPath, call.filter);
        break;
    case CommonDialogCall::SaveFile:
        // The callers ask their own question before replacing a file.
        result = QFileDialog::getSaveFileName(parent, call.title, call.initialPath, call.filter,
                                              nullptr, QFileDialog::DontConfirmOverwrite);
        break;
    case CommonDialogCall::Folder:
        result = QFileDialog::getExistingDirectory(parent, call.title, call.initialPath);
        break;
    case CommonDialogCall::Color: {
        const QColor c = QColorDialog::getColor(call.initialColor, parent, call.title);
        if (c.isValid())
            result = c.name();
        break;
    }
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}
}

void SetCommonDialogHandler(CommonDialogHandler handler) { g_handler = std::move(handler); }

std::optional<QString> ShowOpenFileDialog(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &initialPath)
{
    return ask({CommonDialogCall::OpenFile, title, filter, initialPath, {}}, parent);
}

std::optional<QString> ShowSaveFileDialog(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &initialPath)
{
    return ask({CommonDialogCall::SaveFile, title, filter, initialPath, {}}, parent);
}

std::optional<QString> ShowFolderDialog(QWidget *parent, const QString &title,
                                        const QString &initialPath)
{
    return ask({CommonDialogCall::Folder, title, {}, initialPath, {}}, parent);
}

std::optional<QColor> ShowColorDialog(QWidget *parent, const QString &title,
                                      const QColor &initial)
{
    const auto name = ask({CommonDialogCall::Color, title, {}, {}, initial}, parent);
    if (!name)
        return std::nullopt;
    return QColor(*name);
}
