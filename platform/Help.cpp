#include "platform/Help.h"

#include "platform/MsgBox.h"
#include "platform/WindowFrame.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {
HelpHandler g_handler;
QPointer<QTextBrowser> g_window;

void CloseWindow()
{
    if (g_window)
        g_window->close();
}

QTextBrowser *Window(QWidget *owner)
{
    if (g_window && g_window->parentWidget() != owner)
        CloseWindow();
    if (!g_window) {
        g_window = new QTextBrowser(owner);
        g_window->setObjectName(QStringLiteral("HelpBrowser"));
        g_window->setWindowFlag(Qt::Window);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setOpenExternalLinks(true);
        g_window->setWindowTitle(QStringLiteral("Murvex - Hilfe"));
        g_window->resize(640, 480);
        // The help window stands whole on the screen, over its owner.
        PlaceOnScreen(g_window, owner);
    }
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

void RunHelp(QWidget *owner, const QString &helpFile, int command, int topic)
{
    if (g_handler) {
        g_handler({owner, helpFile, command, topic});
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
    QTextBrowser *window = Window(owner);
    window->setSource(QUrl::fromLocalFile(HelpPageFor(helpFile, command, topic)));
    window->show();
    window->raise();
    window->activateWindow();
}

void SetHelpHandler(HelpHandler handler) { g_handler = std::move(handler); }
