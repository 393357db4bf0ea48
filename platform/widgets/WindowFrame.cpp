#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace {

FrameMarginsProvider g_provider;

QSize InsideSize(const QSize &outer, const QMargins &frame)
{
    return outer - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// How long a newly shown window waits for its frame; a window manager that draws none
// leaves the window where it stands. The wait is counted in looks at the window, not by the
// clock: while the program handles no events (it waits for a file another program holds, say)
// the frame cannot be seen, and a wait by the clock would end unseen then and leave the inside
// where the frame belongs, the whole window a title bar higher than its place.
constexpr int kPollMs = 40;
constexpr int kFramePolls = 3000 / kPollMs;

// The place for a rectangle of `size` inside `area`, as near to `place` as can be; its top left
// corner stays inside where it is larger than the area.
QPoint Inside(const QRect &area, const QPoint &place, const QSize &size)
{
    return QPoint(qMax(area.left(), qMin(place.x(), area.right() + 1 - size.width())),
                  qMax(area.top(), qMin(place.y(), area.bottom() + 1 - size.height())));
}

// The frame's place for the window's frame `outer` whose title bar is its top `barHeight`
// rows: where it stands, when the title bar stands on the screens' available area with its
// whole height and at least half its width, so the user can take the window by it; otherwise
// moved as little as needed for the whole title bar to stand on the screen that holds most of
// it, or on the nearest screen when none holds any of it (a screen no longer there).
QPoint TitleBarOnScreen(const QRect &outer, int barHeight)
{
    const QRect bar(outer.topLeft(), QSize(outer.width(), qMax(barHeight, 1)));
    QRegion available;
    const QScreen *best = nullptr;
    qint64 bestScore = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        available += area;
        const QRect common = area.intersected(bar);
        const QPoint centre = bar.center();
        const qint64 away = qMax(0, qMax(area.left() - centre.x(), centre.x() - area.right()))
            + qMax(0, qMax(area.top() - centre.y(), centre.y() - area.bottom()));
        const qint64 score =
            common.isEmpty() ? -1 - away : qint64(common.width()) * common.height();
        if (!best || score > bestScore) {
            best = screen;
            bestScore = score;
        }
    }
    if (!best)
        return outer.topLeft();
    const QRect area = best->availableGeometry();
    qint64 shown = 0;
    for (const QRect &part : QRegion(bar).intersected(available))
        shown += qint64(part.width()) * part.height();
    if (bar.top() >= area.top() && bar.bottom() <= area.bottom()
        && 2 * shown >= qint64(bar.width()) * bar.height())
        return outer.topLeft();
    return Inside(area, outer.topLeft(), bar.size());
}

// The inside's rectangle moved so that the title bar of a window with the frame `frame`
// stands on the screen; a minimised, maximised or full-screen window stays as it is.
QRect WithTitleBarOnScreen(const QWidget *window, const QRect &inside, const QMargins &frame)
{
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return inside;
    const QRect outer = inside.marginsAdded(frame);
    QRect moved = inside;
    moved.moveTopLeft(TitleBarOnScreen(outer, frame.top()) + QPoint(frame.left(), frame.top()));
    return moved;
}

// Moves a window with the frame `frame` so that its title bar stands on the screen.
void MoveTitleBarOnScreen(QWidget *window, const QMargins &frame)
{
    const QRect inside = window->geometry();
    const QRect moved = WithTitleBarOnScreen(window, inside, frame);
    if (moved != inside)
        window->setGeometry(moved);
}

// Waits, from the moment the window is shown, until the window manager has framed it, and
// then puts the frame at the place and gives it the outer size asked for. Ends itself once
// done, or after kFramePolls looks. One keeper per window holds what is still to be applied.
class FrameKeeper : public QObject {
public:
    // The keeper of the window, made when it has none.
    static FrameKeeper *Of(QWidget *window)
    {
        if (FrameKeeper *keeper = Existing(window))
            return keeper;
        return new FrameKeeper(window);
    }
    static FrameKeeper *Existing(QWidget *window)
    {
        return window->findChild<FrameKeeper *>(QStringLiteral("FrameKeeper"),
                                                Qt::FindDirectChildrenOnly);
    }
    void setPlace(const QPoint &framePos) { m_framePos = framePos; }
    void setOuterSize(const QSize &outer) { m_outer = outer; }
    void setTitleBarOnScreen() { m_titleBarOnScreen = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            start();
        return false;
    }

private:
    explicit FrameKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("FrameKeeper"));
        window->installEventFilter(this);
        m_poll.setInterval(kPollMs);
        connect(&m_poll, &QTimer::timeout, this, &FrameKeeper::check);
        if (window->isVisible())
            start();
    }
    void start()
    {
        if (m_poll.isActive())
            return;
        m_poll.start();
        check();
    }
    void check()
    {
        if (!m_window)
            return;
        if (++m_polls > kFramePolls) {
            // No frame came: the window has none, and its top row stands for the title bar.
            if (m_titleBarOnScreen)
                MoveTitleBarOnScreen(m_window, QMargins());
            finish();
            return;
        }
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
        QRect wanted = inside;
        if (m_outer)
            wanted.setSize(InsideSize(*m_outer, frame));
        if (m_framePos)
            wanted.moveTopLeft(*m_framePos + QPoint(frame.left(), frame.top()));
        if (m_titleBarOnScreen)
            wanted = WithTitleBarOnScreen(m_window, wanted, frame);
        finish();
        if (wanted != inside)
            m_window->setGeometry(wanted);
    }

    // Done: a place or size given from now on is applied without waiting.
    void finish()
    {
        m_poll.stop();
        setObjectName(QString());
        deleteLater();
    }

    QPointer<QWidget> m_window;
    std::optional<QPoint> m_framePos;
    std::optional<QSize> m_outer;
    bool m_titleBarOnScreen = false;
    int m_polls = 0;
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
    const QMargins frame = FrameMargins(window);
    window->setGeometry(QRect(framePos + QPoint(frame.left(), frame.top()), window->size()));
    // A place given anew replaces one still waiting for the frame.
    if (frame.isNull() || FrameKeeper::Existing(window))
        FrameKeeper::Of(window)->setPlace(framePos);
}

void SizeFrame(QWidget *window, const QSize &outer)
{
    const QMargins frame = FrameMargins(window);
    if (!frame.isNull()) {
        window->resize(InsideSize(outer, frame));
        if (FrameKeeper *keeper = FrameKeeper::Existing(window))
            keeper->setOuterSize(outer);
        return;
    }
    // Until the window manager has framed the window, its frame is taken to be the one the
    // other windows have; the window manager may frame this one otherwise (a sizable window
    // has a grip at the bottom, a fixed one none), so the size is set again once it has.
    window->resize(InsideSize(outer, ExpectedFrameMargins(window)));
    FrameKeeper::Of(window)->setOuterSize(outer);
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
    PlaceFrame(window, Inside(available, around.center() - QPoint(outer.width() / 2,
                                                                   outer.height() / 2),
                              outer));
}

void KeepTitleBarOnScreen(QWidget *window)
{
    const QMargins frame = FrameMargins(window);
    if (FrameKeeper::Existing(window) || frame.isNull()) {
        FrameKeeper::Of(window)->setTitleBarOnScreen();
        return;
    }
    MoveTitleBarOnScreen(window, frame);
}

void SetFrameMarginsProvider(FrameMarginsProvider provider) { g_provider = std::move(provider); }
