#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QComboBox;

// What the main window last read from the logbook: the entries of its lookup lists, the
// declared sizes of the text fields and the text of its status panel, with the logbook they
// came from. A main window that comes back while another program holds that logbook, so that
// nothing can be read from it, shows them again as they were rather than fail once for each.
class KeptLists {
public:
    void Keep(const QString &pathDB, const QList<QComboBox *> &boxes,
              const QHash<QString, int> &textSizes, const QString &status);
    // Fills the boxes, each left without a selection, with what was kept of the same logbook
    // and hands back the text sizes and the status text; false, with nothing touched, when
    // nothing was kept of that logbook.
    bool Restore(const QString &pathDB, const QList<QComboBox *> &boxes,
                 QHash<QString, int> *textSizes, QString *status) const;

private:
    QString m_pathDB;
    // Each box's entries (text and data), by the box's name.
    QHash<QString, QList<std::pair<QString, QVariant>>> m_entries;
    QHash<QString, int> m_textSizes;
    QString m_status;
};
