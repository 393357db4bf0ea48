#include "platform/widgets/UpDown.h"

#include <QLineEdit>
#include <QToolButton>

UpDown::UpDown(QLineEdit *buddy, int increment, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_increment(increment), m_minimum(minimum),
      m_maximum(maximum), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

void UpDown::step(int delta)
{
    bool ok = false;
    const int current = m_buddy->text().trimmed().toInt(&ok);
    const int from = ok ? qBound(m_minimum, current, m_maximum) : m_minimum;
    m_buddy->setText(QString::number(qBound(m_minimum, from + delta, m_maximum)));
}
