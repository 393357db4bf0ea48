#include "platform/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

FrameMarginsProvider g_provider;

// How long a newly shown window waits for its frame; a window manager that draws none
// leaves the window where it stands.
constexpr int kFrameWaitMs = 3000;
constexpr int kPollMs = 40;

void PlaceInside(QWidget *window, const QPoint &framePos)
{
    const QMargins frame = FrameMargins(window);
    window->setGeometry(QRect(framePos + QPoint(frame.left(), frame.top()), window->size()));
}

// Waits, from the moment the window is shown, until the window manager has framed it, and
// then moves the frame to the place asked for. Ends itself once done, when the window is
// placed anew, or after kFrameWaitMs.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget *window, const QPoint &framePos)
        : QObject(window), m_window(window), m_framePos(framePos)
    {
        setObjectName(QStringLiteral("FrameKeeper"));
        window->installEventFilter(this);
        m_poll.setInterval(kPollMs);
        connect(&m_poll, &QTimer::timeout, this, &FrameKeeper::check);
        if (window->isVisible())
            start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            start();
        return false;
    }

private:
    void start()
    {
        if (m_poll.isActive())
            return;
        m_poll.start();
        QTimer::singleShot(kFrameWaitMs, this, [this] { deleteLater(); });
        check();
    }
    void check()
    {
        if (!m_window)
            return;
        const QMargins frame = FrameMargins(m_window);
        // The window manager reports the frame and the new place of the inside one after
        // the other: act only once both have settled.
        const QRect inside = m_window->geometry();
        const bool settled = frame == m_lastFrame && inside == m_lastInside;
        m_lastFrame = frame;
        m_lastInside = inside;
        if (frame.isNull() || !settled)
            return;
        m_poll.stop();
        if (FramePosition(m_window) != m_framePos)
            PlaceInside(m_window, m_framePos);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPoint m_framePos;
    QMargins m_lastFrame;
    QRect m_lastInside;
    QTimer m_poll;
};

} // namespace

QMargins FrameMargins(const QWidget *window)
{
    if (g_provider)
        return g_provider(window);
    if (!window || !window->isVisible())
        return QMargins();
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

QMargins ExpectedFrameMargins(const QWidget *window)
{
    const QMargins own = FrameMargins(window);
    if (!own.isNull())
        return own;
    QList<QWidget *> candidates{QApplication::activeWindow()};
    candidates << QApplication::topLevelWidgets();
    for (const QWidget *other : candidates)
        if (other && other != window && other->isVisible() && !other->isMinimized())
            if (const QMargins frame = FrameMargins(other); !frame.isNull())
                return frame;
    return QMargins();
}

QPoint FramePosition(const QWidget *window)
{
    const QMargins frame = FrameMargins(window);
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

QSize FrameSize(const QWidget *window)
{
    const QMargins frame = FrameMargins(window);
    return window->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

void PlaceFrame(QWidget *window, const QPoint &framePos)
{
    // A place given anew replaces one still waiting for the frame.
    for (QObject *keeper : window->findChildren<QObject *>(QStringLiteral("FrameKeeper"),
                                                           Qt::FindDirectChildrenOnly))
        delete keeper;
    PlaceInside(window, framePos);
    if (FrameMargins(window).isNull())
        new FrameKeeper(window, framePos);
}

void PlaceOnScreen(QWidget *window, const QWidget *over)
{
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = ExpectedFrameMargins(window);
    const QSize outer =
        window->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect around = over ? QRect(FramePosition(over), FrameSize(over)) : available;
    QPoint place = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
    place.setX(qMax(available.left(), qMin(place.x(), available.right() + 1 - outer.width())));
    place.setY(qMax(available.top(), qMin(place.y(), available.bottom() + 1 - outer.height())));
    PlaceFrame(window, place);
}

void SetFrameMarginsProvider(FrameMarginsProvider provider) { g_provider = std::move(provider); }
