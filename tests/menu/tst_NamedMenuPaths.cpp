#include "TestRunner.h"

#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindowResources.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

namespace {
QString Caption(const QAction *action) { return action->text().remove(u'&'); }

bool SameCaption(const QAction *action, const QString &name)
{
    return Caption(action).compare(name, Qt::CaseInsensitive) == 0;
}

// The entry at the end of `path` below `menu` (its items and submenus, in depth).
const QAction *Find(const QList<QAction *> &entries, QStringList path)
{
    const QString first = path.takeFirst();
    for (const QAction *action : entries) {
        if (action->isSeparator() || !SameCaption(action, first))
            continue;
        if (path.isEmpty())
            return action;
        if (action->menu())
            if (const QAction *found = Find(action->menu()->actions(), path))
                return found;
    }
    return nullptr;
}

// A menu of any level with this caption.
bool AnyMenuNamed(const QList<QAction *> &entries, const QString &name)
{
    for (const QAction *action : entries)
        if (action->menu()
            && (SameCaption(action, name) || AnyMenuNamed(action->menu()->actions(), name)))
            return true;
    return false;
}

QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

// The texts that send the user to a menu command, the tips of the day and the help pages,
// name the commands where the menu bar really has them.
class tst_NamedMenuPaths : public QObject {
    Q_OBJECT

    QMainWindow m_window;
    QToolBar *m_toolBar = new QToolBar(&m_window);
    MainMenu m_menu{&m_window, m_toolBar};

    QList<QAction *> TopMenus() const { return m_window.menuBar()->actions(); }

    // "Menu / Item", or one menu alone, with a message naming the text where it is not found.
    void CheckPath(const QStringList &path, const QString &where) const
    {
        const bool found = path.size() == 1 ? AnyMenuNamed(TopMenus(), path.first())
                                            : Find(TopMenus(), path) != nullptr;
        QVERIFY2(found, qPrintable(where + QStringLiteral(": ") + path.join(QStringLiteral(" / "))));
    }

private slots:
    void tipsOfTheDay()
    {
        // The tips as the window shows them, compiled in.
        RegisterMainWindowResources();
        const QString text = Read(QStringLiteral(":/mainwindow/tips.txt"));
        QVERIFY(!text.isEmpty());
        static const QRegularExpression command(QString::fromUtf8("Menübefehl \"([^\"]+)\""));
        int named = 0;
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        for (int line = 0; line < lines.size(); ++line)
            for (auto it = command.globalMatch(lines[line]); it.hasNext(); ++named)
                CheckPath(it.next().captured(1).split(QStringLiteral(" / ")),
                          QStringLiteral("tip %1").arg(line + 1));
        QVERIFY(named >= 8);
    }

    void helpPages()
    {
        const QString folder = QStringLiteral(MURVEX_SOURCE_DIR "/data/help/");
        // Menü "Auswertungen", "Diplome", "German Squares Award"
        static const QRegularExpression menu(
            QString::fromUtf8("Menü \"([^\"]+)\"((?:, \"[^\"]+\")*)"));
        static const QRegularExpression step(QStringLiteral(", \"([^\"]+)\""));
        int named = 0;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = Read(folder + name);
            for (auto it = menu.globalMatch(html); it.hasNext(); ++named) {
                const QRegularExpressionMatch match = it.next();
                QStringList path{match.captured(1)};
                for (auto s = step.globalMatch(match.captured(2)); s.hasNext();)
                    path << s.next().captured(1);
                CheckPath(path, name);
            }
        }
        QVERIFY(named >= 20);
    }
};
MURVEX_TEST(tst_NamedMenuPaths)
#include "tst_NamedMenuPaths.moc"
