#include "platform/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

Hourglass::Hourglass()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_active = true;
    }
}

Hourglass::~Hourglass() { restore(); }

void Hourglass::restore()
{
    if (m_active) {
        QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }
}
