#include "platform/widgets/Help.h"

#include "platform/widgets/MsgBox.h"
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace {
HelpHandler g_handler;
QPointer<QTextBrowser> g_window;
// The window help belongs to when no modal window is open (the owner of the last call).
QPointer<QWidget> g_owner;

// The window the help window stands in front of: the active modal window, so that the modal
// window does not block it, else the owner, else (the owner has gone, as while the backup
// dialog runs without the main window) the active window. `leaving` is a window that is going
// away.
QWidget *HelpParent(const QWidget *leaving = nullptr)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != leaving && modal->isVisible() && modal != g_window)
        return modal;
    if (g_owner && g_owner != leaving)
        return g_owner;
    QWidget *active = QApplication::activeWindow();
    if (active && active != leaving && active != g_window)
        return active;
    return nullptr;
}

void MoveTo(QWidget *parent);

// Moves the help window on when the window it stands in front of is hidden (closed), before
// that window takes it along (a window's own windows are hidden and deleted with it).
class ParentWatch : public QObject {
public:
    using QObject::QObject;
    void watch(QWidget *parent)
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = parent;
        if (parent)
            parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_parent && event->type() == QEvent::Hide && g_window
            && g_window->parentWidget() == m_parent) {
            QWidget *next = HelpParent(m_parent);
            if (next != m_parent)
                MoveTo(next);
        }
        return false;
    }

private:
    QPointer<QWidget> m_parent;
};

ParentWatch &Watch()
{
    static auto *watch = new ParentWatch(qApp);
    return *watch;
}

// Gives the help window a new parent window, keeping its place, size, page and whether it is
// shown.
void MoveTo(QWidget *parent)
{
    if (!g_window)
        return;
    Watch().watch(parent);
    if (g_window->parentWidget() == parent)
        return;
    const bool shown = g_window->isVisible();
    const QRect geometry = g_window->geometry();
    g_window->setParent(parent, g_window->windowFlags());
    g_window->setGeometry(geometry);
    if (shown)
        g_window->show();
}

// The help window stands whole on the screen: beside the window it helps with where the screen
// has room for it, so that both can be read, else over it.
void Place(QWidget *help, const QWidget *window)
{
    PlaceOnScreen(help, window);
    if (!window || !window->isVisible() || !window->screen())
        return;
    const QRect available = window->screen()->availableGeometry();
    const QMargins frame = ExpectedFrameMargins(help);
    const QSize outer =
        help->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect beside(QPoint(FramePosition(window).x() + FrameSize(window).width(),
                              FramePosition(help).y()),
                       outer);
    if (available.contains(beside))
        PlaceFrame(help, beside.topLeft());
}

void CloseWindow()
{
    if (g_window)
        g_window->close();
}

QTextBrowser *Window()
{
    QWidget *parent = HelpParent();
    if (g_window) {
        MoveTo(parent);
        return g_window;
    }
    g_window = new QTextBrowser(parent);
    g_window->setObjectName(QStringLiteral("HelpBrowser"));
    // A dialog-type window is one the window manager keeps in front of its parent window; the
    // buttons are those of a normal window.
    g_window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    g_window->setAttribute(Qt::WA_DeleteOnClose);
    g_window->setOpenExternalLinks(true);
    g_window->setWindowTitle(QStringLiteral("Murvex - Hilfe"));
    g_window->resize(640, 480);
    Place(g_window, parent);
    Watch().watch(parent);
    return g_window;
}
}

// The file name, beside the contents page, of the page a command opens (empty: the contents).
static QString HelpPageName(int command, int topic)
{
    switch (command) {
    case HelpCommand::Context:
        return QStringLiteral("topic-%1.html").arg(topic);
    case HelpCommand::Finder:
        return QStringLiteral("stichwortverzeichnis.html");
    default:
        return {};
    }
}

QString HelpPageFor(const QString &helpFile, int command, int topic)
{
    const QString name = HelpPageName(command, topic);
    if (!name.isEmpty()) {
        const QString page = QFileInfo(helpFile).absolutePath() + QLatin1Char('/') + name;
        if (QFileInfo(page).isFile())
            return page;
    }
    return helpFile;
}

QTextBrowser *HelpWindow() { return g_window; }

void RunHelp(QWidget *owner, const QString &helpFile, int command, int topic,
             const QString &anchor)
{
    if (g_handler) {
        g_handler({owner, helpFile, command, topic, anchor});
        return;
    }
    if (command == HelpCommand::Quit) {
        CloseWindow();
        return;
    }
    if (!QFileInfo(helpFile).isFile()) {
        MsgBox(QStringLiteral("Die Hilfe-Datei \"%1\" wurde nicht gefunden.\r\n\r\n"
                              "Die Hilfe kann deshalb nicht angezeigt werden.")
                   .arg(helpFile),
               Vb::Exclamation);
        return;
    }
    g_owner = owner;
    QTextBrowser *window = Window();
    QUrl page = QUrl::fromLocalFile(HelpPageFor(helpFile, command, topic));
    if (!anchor.isEmpty())
        page.setFragment(anchor);
    window->setSource(page);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void SetHelpHandler(HelpHandler handler) { g_handler = std::move(handler); }
