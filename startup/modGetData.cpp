#include "startup/modGetData.h"

#include <QComboBox>

QString GetPath(const QString &fullName)
{
    if (fullName.trimmed().isEmpty())
        return QString();
    const qsizetype slash = fullName.lastIndexOf('/');
    return slash < 0 ? QString() : fullName.left(slash);
}

QString GetFileName(const QString &fullName)
{
    if (fullName.trimmed().isEmpty())
        return QString();
    return fullName.mid(fullName.lastIndexOf('/') + 1);
}

int GetComboIndex(const QComboBox *box, qint32 id)
{
    int found = 0;
    if (!box)
        return found;
    for (int i = 0; i < box->count(); ++i) {
        // An entry that was given no item data carries the id 0.
        const QVariant data = box->itemData(i);
        bool ok = !data.isValid();
        const qint64 itemId = ok ? 0 : data.toLongLong(&ok);
        if (ok && itemId == id)
            found = i;
    }
    return found;
}
