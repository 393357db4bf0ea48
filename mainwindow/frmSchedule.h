#pragma once
#include <QDialog>

class QStatusBar;

// "Terminplaner": an empty window with a status bar and no function yet.
class frmSchedule : public QDialog {
    Q_OBJECT
public:
    explicit frmSchedule(QWidget *parent = nullptr);

protected:
    // Moving the mouse over the window leaves the status bar empty.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QStatusBar *StatusBar = nullptr;
};
