#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

// Qt's own file dialog as the user sees it, opened by the program from inside its own event
// loop: the list of a folder's files as its detail view shows them, and its headings.
namespace FileDialogWatch {

// Qt's file dialog keeps its layout in the user's "QtProject" settings; tests keep it in a
// folder of their own for the whole run, so no test reads or changes the machine's file.
inline void KeepQtDialogSettingsApart()
{
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

inline QTreeView *DetailView(QFileDialog *dialog)
{
    return dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
}

// The texts of the row of `fileName` in the folder the dialog shows, once the dialog has
// listed it (the list fills in the background); empty when it never appears.
inline QStringList RowOf(QFileDialog *dialog, const QString &fileName)
{
    QTreeView *view = DetailView(dialog);
    if (!view)
        return {};
    QStringList row;
    [[maybe_unused]] const bool listed = QTest::qWaitFor([&] {
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            if (model->index(r, 0, root).data().toString() != fileName)
                continue;
            row.clear();
            for (int c = 0; c < model->columnCount(root); ++c)
                row << model->index(r, c, root).data().toString();
            return true;
        }
        return false;
    }, 5000);
    return row;
}

// The headings of the detail view that are narrower than their text needs.
inline QStringList CutHeadings(QFileDialog *dialog)
{
    QStringList cut;
    QTreeView *view = DetailView(dialog);
    if (!view)
        return {QStringLiteral("(no detail view)")};
    const QHeaderView *header = view->header();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
            cut << view->model()->headerData(c, Qt::Horizontal).toString();
    return cut;
}

// The texts of the row of `fileName` in the given columns that their column cuts (after
// RowOf has found the row).
inline QStringList CutCells(QFileDialog *dialog, const QString &fileName, const QList<int> &columns)
{
    QTreeView *view = DetailView(dialog);
    if (!view)
        return {QStringLiteral("(no detail view)")};
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    // An item view leaves a margin of the focus frame and one pixel on each side of a text.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    QStringList cut;
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (model->index(r, 0, root).data().toString() != fileName)
            continue;
        for (int c : columns) {
            const QString text = model->index(r, c, root).data().toString();
            if (view->fontMetrics().horizontalAdvance(text) + margins > view->header()->sectionSize(c))
                cut << text;
        }
    }
    return cut;
}

// Runs `act` on the next file dialog that opens modally (it closes the dialog itself).
inline void WhenOpen(std::function<void(QFileDialog *)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft > 0)
                WhenOpen(std::move(act), triesLeft - 1);
            return;
        }
        act(dialog);
    });
}

} // namespace FileDialogWatch
