#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// A small window beside the main window that shows the UTC date and time in large letters.
// It has no close button: the main window's "UTC anzeigen" command opens and closes it.
class frmUtc : public QWidget {
    Q_OBJECT
public:
    explicit frmUtc(QWidget *parent = nullptr);

    // Shows the values the main window's clock computed last.
    void DisplayTick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *lblUtcDatum = nullptr;
    QLabel *lblUtcZeit = nullptr;
    QTimer *tmrUtc = nullptr;
};
