#pragma once
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Common dialogs: open and save file, folder, colour. A cancelled dialog gives nullopt; where
// a caller reports the cancel as an error, it uses this number.
constexpr int kCommonDialogCancelError = 32755;

struct CommonDialogCall {
    enum Kind { OpenFile, SaveFile, Folder, Color } kind;
    QString title;
    QString filter;      // Qt filter text, e.g. "Text (*.txt);;Alle Dateien (*)"
    QString initialPath; // file or folder to start in
    QColor initialColor;
};

std::optional<QString> ShowOpenFileDialog(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &initialPath = {});
std::optional<QString> ShowSaveFileDialog(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &initialPath = {});
std::optional<QString> ShowFolderDialog(QWidget *parent, const QString &title,
                                        const QString &initialPath = {});
// Without an initial colour the dialog opens with none preset.
std::optional<QColor> ShowColorDialog(QWidget *parent, const QString &title,
                                      const QColor &initial = QColor());

// Seam: tests answer the dialogs. The handler returns the chosen path (or colour name as
// "#rrggbb"), or nullopt for cancel.
using CommonDialogHandler = std::function<std::optional<QString>(const CommonDialogCall &)>;
void SetCommonDialogHandler(CommonDialogHandler handler);
