#pragma once
#include <QLabel>

// A label that shows a path on its one line, however long the path is: a path wider than the
// label is shortened in the middle ("/home/…/Murvex.mdb"), so its start and its file name stay
// in view, and the whole path shows as the label's tool tip. text() is always the whole path;
// the label shows it as plain text.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget *parent = nullptr);

    // What the label shows of its text now: the whole text, or the text shortened in the middle.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The rectangle the text is laid out in, as QLabel lays out a plain text.
    QRect textArea() const;
};
