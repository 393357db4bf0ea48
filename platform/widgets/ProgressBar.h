#pragma once
#include <QPointer>
#include <QtGlobal>

class QProgressBar;

// The main window's progress bar, on which the long runs of other windows (lists, reports)
// show how far they are; it is hidden while none runs. nullptr while no main window exists
// (tests, runs without one): a run then simply shows no progress.
QProgressBar *ProgressBar();
// The main window lends its bar when it builds it; the bar is gone with its window.
void LendProgressBar(QProgressBar *bar);

// One run's use of that bar. Start shows it with the range 0 .. maximum, Step moves it, and
// the bar is hidden again by Hide or when the object ends, whatever the outcome of the run.
//
//   ProgressBarRun progress;
//   progress.Start(rows);
//   for (qint64 row = 1; ...; ++row)
//       progress.Step(row);
class ProgressBarRun {
public:
    ProgressBarRun();
    ~ProgressBarRun();
    ProgressBarRun(const ProgressBarRun &) = delete;
    ProgressBarRun &operator=(const ProgressBarRun &) = delete;

    void Start(qint64 maximum);
    // Moves the bar where it would move visibly (by a thousandth of its range) or reaches its
    // end: a run of a million rows asks a million times, and the bar makes its text each time.
    void Step(qint64 value);
    void Hide();

private:
    QPointer<QProgressBar> m_bar;
    bool m_shown = false;
    qint64 m_maximum = 0;
    qint64 m_stride = 1;       // the least move shown
    qint64 m_nextShown = 0;    // the value shown next
};
