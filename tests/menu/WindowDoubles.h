#pragma once
#include "platform/widgets/WindowFactory.h"
#include "startup/modGlobals.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <functional>

// Stand-ins for the windows that other parts of the program build, registered with the window
// factory for the life of the object. Each records that it was created and shown (and whether
// modally, and with which DialogMode), runs what the test scripted for it, and closes itself
// again; a window named in `staysOpen` stays until it is closed.
class WindowDoubles {
public:
    struct Showing {
        QString window;
        QString dialogMode;
        bool modal = false;
    };

    explicit WindowDoubles(const QStringList &names) : m_names(names)
    {
        for (const QString &name : names) {
            WindowFactory::Register(name, [this, name](QWidget *parent) {
                ++created[name];
                return new Double(this, name, parent);
            });
        }
    }
    ~WindowDoubles()
    {
        for (const QString &name : m_names)
            WindowFactory::Unregister(name);
    }

    // What the window does while it is shown (set DialogResult, change the logbook, ...).
    QHash<QString, std::function<void()>> script;
    QStringList staysOpen;
    // Runs when a window that stays open is closed.
    std::function<void(const QString &)> onClose;

    QHash<QString, int> created;
    QList<Showing> shown;
    QStringList shownNames() const
    {
        QStringList names;
        for (const Showing &s : shown)
            names << s.window;
        return names;
    }

private:
    class Double : public QDialog {
    public:
        Double(WindowDoubles *owner, const QString &name, QWidget *parent)
            : QDialog(parent), m_owner(owner), m_name(name)
        {
            setObjectName(name);
            // A modeless window is unloaded, not hidden, when it closes.
            if (owner->staysOpen.contains(name))
                setAttribute(Qt::WA_DeleteOnClose);
        }

    protected:
        void showEvent(QShowEvent *event) override
        {
            QDialog::showEvent(event);
            m_owner->shown.append({m_name, DialogMode, isModal()});
            if (auto action = m_owner->script.value(m_name))
                action();
            if (!m_owner->staysOpen.contains(m_name))
                QTimer::singleShot(0, this, &QDialog::reject);
        }
        void closeEvent(QCloseEvent *event) override
        {
            if (m_owner->staysOpen.contains(m_name) && m_owner->onClose)
                m_owner->onClose(m_name);
            QDialog::closeEvent(event);
        }

    private:
        WindowDoubles *m_owner;
        QString m_name;
    };

    QStringList m_names;
};

// Every window the menu and the tool bar open that other parts of the program build.
inline QStringList MenuWindows()
{
    return {"frmLabelWizard", "frmSearchQso", "frmFastLog", "frmLogbuch", "frmDokVerwaltung",
            "frmDokUpdate", "frmDokStand", "frmStatistikQsoAllgemein", "frmStatistikQso",
            "frmStatistikZeiten", "frmZonen", "frmGSQA", "frmMerkzettel", "frmSchedule",
            "frmOrganisationen", "frmCallbook", "frmFrequenzliste", "frmEarthTime", "frmOption",
            "frmBackup", "frmCompressRepair", "frmTipOfTheDay", "frmSysinfo", "frmCopyright"};
}
