#include "platform/widgets/CommonDialog.h"

#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

namespace {
CommonDialogHandler g_handler;

// The columns of Qt's file list.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

const QString kFileDateFormat = QStringLiteral("dd.MM.yyyy HH:mm");

// Qt's file list writes the dates and sizes of its files with the system's locale (LANG,
// LC_TIME), not with the program's; this hands them over as the rest of the program writes
// them, whatever the system's locale.
class FileListInProgramLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case DateColumn:
            return files->lastModified(source).toString(kFileDateFormat);
        case SizeColumn:
            // A folder's size stays as Qt shows it (no text).
            if (!files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            break;
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Each column of the detail list is at least as wide as its heading and as the texts it
// typically shows, so that neither is cut at the dialog's first size.
void FitFileColumns(QTreeView *view)
{
    QHeaderView *header = view->header();
    const QFontMetrics metrics = view->fontMetrics();
    const int padding = metrics.horizontalAdvance(QStringLiteral("MM"));
    const QString typical[] = {
        QString(),
        QLocale().formattedDataSize(999LL * 1024 * 1024),
        QFileIconProvider().type(QFileInfo(QDir::rootPath())),
        QDateTime(QDate(2000, 12, 28), QTime(20, 58)).toString(kFileDateFormat),
    };
    for (int column = SizeColumn; column <= DateColumn && column < header->count(); ++column) {
        const int content = metrics.horizontalAdvance(typical[column]) + padding;
        const int wanted = std::max({header->sectionSize(column),
                                     header->sectionSizeHint(column), content});
        header->resizeSection(column, wanted);
    }
}

// Qt's own file dialog (not the desktop's, which follows the desktop's settings) speaks the
// program's locale in its list of files.
void UseProgramLocaleInFileList(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    dialog.setProxyModel(new FileListInProgramLocale(&dialog));
    FitFileColumns(view);
}

// The file dialogs as Qt's static functions open them, with the file list in the program's
// locale. A path to a file starts in its folder with the file's name filled in.
QString ShowFileDialog(const CommonDialogCall &call, QWidget *parent)
{
    QFileDialog dialog(parent, call.title, call.initialPath, call.filter);
    switch (call.kind) {
    case CommonDialogCall::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case CommonDialogCall::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The callers ask their own question before replacing a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    default:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!call.initialPath.isEmpty() && !QFileInfo(call.initialPath).isDir())
        dialog.selectFile(QFileInfo(call.initialPath).fileName());
    UseProgramLocaleInFileList(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

std::optional<QString> ask(const CommonDialogCall &call, QWidget *parent)
{
    if (g_handler)
        return g_handler(call);
    QString result;
    switch (call.kind) {
    case CommonDialogCall::OpenFile:
    case CommonDialogCall::SaveFile:
    case CommonDialogCall::Folder:
        result = ShowFileDialog(call, parent);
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
