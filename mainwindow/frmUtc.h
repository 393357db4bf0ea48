#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// A small window beside the main window that shows the UTC date and time in large letters.
// It has no close button: the main window's "UTC anzeigen" command opens and closes it.
//
// A window manager may draw a close button all the same, and closes it on its keys (Alt+F4):
// a close that the program did not ask for is the user's "UTC schließen" and tells the main
// window, whose check mark, tool tip and setting follow. The main window closes it with
// CloseByProgram (its command, minimising, its own unload), which changes none of them.
class frmUtc : public QWidget {
    Q_OBJECT
public:
    explicit frmUtc(QWidget *parent = nullptr);

    // Shows the values the main window's clock computed last.
    void DisplayTick();

    void CloseByProgram();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *lblUtcDatum = nullptr;
    QLabel *lblUtcZeit = nullptr;
    QTimer *tmrUtc = nullptr;
    bool m_closedByProgram = false;
};
