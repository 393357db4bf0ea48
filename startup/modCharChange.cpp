#include "startup/modCharChange.h"

#include "platform/widgets/MsgBox.h"

QString CharChange(const QVariant &text, const QVariant &search, const QVariant &replacement)
{
    if (text.isNull() || search.isNull() || replacement.isNull()) {
        MsgBox(QStringLiteral("Unzulässige Verwendung von Null"), Vb::OKOnly);
        return QString();
    }
    QString result = text.toString();
    const QString from = search.toString();
    if (from.isEmpty())
        return result;
    // QString::replace searches on behind each inserted replacement.
    return result.replace(from, replacement.toString(), Qt::CaseSensitive);
}
