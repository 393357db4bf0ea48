#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QComboBox;

// The entries of the main window's lookup lists and the text of its status panel as the
// window last showed them, with the logbook they came from. A main window that comes back
// while another program holds that logbook, so that nothing can be read from it, shows them
// again as they were rather than fail once for each list.
class KeptLists {
public:
    void Keep(const QString &pathDB, const QList<QComboBox *> &boxes, const QString &status);
    // Fills the boxes, each left without a selection, with what was kept of the same logbook
    // and hands back the status text; false, with the boxes untouched, when nothing was kept
    // of that logbook.
    bool Restore(const QString &pathDB, const QList<QComboBox *> &boxes, QString *status) const;

private:
    QString m_pathDB;
    // Each box's entries (text and data), by the box's name.
    QHash<QString, QList<std::pair<QString, QVariant>>> m_entries;
    QString m_status;
};
