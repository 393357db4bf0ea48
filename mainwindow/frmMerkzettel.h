#pragma once
#include <QWidget>

class QAction;
class QListWidget;
class QToolBar;

// "Merkzettel": the user's notes, one line each, in a modeless window beside the main window.
// New, changed and deleted notes go through the field dialog; this window picks the note and
// reloads its list afterwards.
//
// A close by the user (close box, own tool-bar button) switches the pad off for the next
// start and tells the main window; the main window closes it with CloseByProgram (its menu
// command and its own unload), which changes neither.
class frmMerkzettel : public QWidget {
    Q_OBJECT
public:
    // Top-level, with no owner: its own task-bar entry, and it stays where it is when the
    // main window moves or is minimised.
    frmMerkzettel();

    void CloseByProgram();

    void LoadMerkzettel();
    void MerkerNew();
    void MerkerEdit();
    void MerkerDelete();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormLoad();
    void SetFieldColors();
    void SizeList();
    void RunFieldDialog(const QString &mode);
    void lstMerkzettel_Click();

    bool m_loading = false;
    bool m_closedByProgram = false;

    QToolBar *tlbrMerkzettel = nullptr;
    QListWidget *lstMerkzettel = nullptr;
};
