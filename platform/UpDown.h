#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control: two arrow buttons, no field of its own. Each arrow steps the whole number
// in its buddy field by one within a range, and writes it back as decimal text; a buddy text
// that is no number steps from the control's last value.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    void setBuddy(QLineEdit *buddy) { m_buddy = buddy; }
    void setRange(int minimum, int maximum);
    int value() const { return m_value; }

    // One step up (+1) or down (-1), as a click on an arrow.
    void step(int direction);

private:
    QLineEdit *m_buddy = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
};
