#include "platform/widgets/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

Hourglass::Hourglass()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_active = true;
    }
}

Hourglass::Hourglass(QWidget *window) : Hourglass()
{
    if (window && m_active)
        window->window()->repaint();
}

Hourglass::~Hourglass() { restore(); }

void Hourglass::restore()
{
    if (m_active) {
        QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }
}
