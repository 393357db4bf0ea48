#include "platform/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
bool g_untilIdle = false;
}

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

void Hourglass::UntilIdle()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_untilIdle || !qobject_cast<QGuiApplication *>(app) || QThread::currentThread() != app->thread())
        return;
    g_untilIdle = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, app, [] {
        g_untilIdle = false;
        QGuiApplication::restoreOverrideCursor();
    });
}
