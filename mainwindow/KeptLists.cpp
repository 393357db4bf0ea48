#include "mainwindow/KeptLists.h"

#include "platform/widgets/ComboBoxFill.h"

#include <QComboBox>

void KeptLists::Keep(const QString &pathDB, const QList<QComboBox *> &boxes,
                     const QHash<QString, int> &textSizes, const QString &status)
{
    m_pathDB = pathDB;
    m_entries.clear();
    for (const QComboBox *box : boxes) {
        auto &entries = m_entries[box->objectName()];
        for (int i = 0; i < box->count(); ++i)
            entries.append({box->itemText(i), box->itemData(i)});
    }
    m_textSizes = textSizes;
    m_status = status;
}

bool KeptLists::Restore(const QString &pathDB, const QList<QComboBox *> &boxes,
                        QHash<QString, int> *textSizes, QString *status) const
{
    if (m_pathDB.isEmpty() || pathDB != m_pathDB)
        return false;
    for (QComboBox *box : boxes) {
        ComboBoxFill fill(box);
        for (const auto &[text, data] : m_entries.value(box->objectName()))
            fill.add(text, data);
    }
    *textSizes = m_textSizes;
    *status = m_status;
    return true;
}
