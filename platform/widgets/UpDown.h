#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down arrow pair bound to the text field beside it: each arrow steps the whole number in
// the field by the increment, kept within the bounds. A field that holds no whole number steps
// from the lower bound. The field itself still takes whatever is typed.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int increment, int minimum, int maximum, QWidget *parent = nullptr);

    QLineEdit *buddy() const { return m_buddy; }
    void stepUp() { step(m_increment); }
    void stepDown() { step(-m_increment); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);

    QLineEdit *m_buddy;
    int m_increment;
    int m_minimum;
    int m_maximum;
    QToolButton *m_up;
    QToolButton *m_down;
};
