#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The splash window at start and the about box: the program's picture with its title, the
// version line and where to find contact and terms. It shows itself, on top of every other
// window. Loaded while the main window is not visible it is the splash window (centred on
// the screen, no button, closes after five seconds); loaded while the main window is visible
// it is the about box (centred over the main window, closed by its Ok button). Only one is
// loaded at a time: the window factory hands back the one already there.
class frmCopyright : public QWidget {
    Q_OBJECT
public:
    explicit frmCopyright(QWidget *parent = nullptr);
    ~frmCopyright() override;

    // The loaded window, or nullptr.
    static frmCopyright *Instance();
    // The window factory's creator: the loaded window, else a new one.
    static QWidget *Load(QWidget *parent);

    // The version line: "Version 2.07 vom 29.02.2000 Build-Id 2070".
    static QString VersionLine();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormLoad();

    QLabel *imgBackground = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *btnOk = nullptr;
    QTimer *tmrClose = nullptr;
};
