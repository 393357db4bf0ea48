#pragma once
#include "platform/widgets/WindowFactory.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The windows beside the main window (splash and about box, tip of the day, system
// information, schedule, world time, quick entry, search, callbook, notes pad) registered with the
// window factory (frmMain registers them with its own) for the life of the object.
struct CompanionWindows {
    static QStringList Names()
    {
        return {"frmCopyright", "frmTipOfTheDay", "frmSysinfo", "frmSchedule", "frmEarthTime",
                "frmFastLog",   "frmSearchQso",   "frmCallbook", "frmMerkzettel"};
    }
    CompanionWindows();
    ~CompanionWindows()
    {
        for (const QString &name : Names() + QStringList{"frmMain", "frmUtc"})
            WindowFactory::Unregister(name);
    }
};

// The visible top-level window of that name, or nullptr.
inline QWidget *TopLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Closes the modal window the next time the event loop runs, noting its name (a guard
// against a command that would otherwise wait for a window no test closes).
inline void CloseNextModal(QString *name)
{
    QTimer::singleShot(0, [name] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            *name = modal->objectName();
            modal->close();
        }
    });
}
