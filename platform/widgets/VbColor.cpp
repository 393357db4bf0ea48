#include "platform/widgets/VbColor.h"

#include <QComboBox>

#include <QWidget>

QColor VbColorToQColor(qint32 value, const QPalette &palette)
{
    const quint32 raw = quint32(value);
    if (raw & 0x80000000u) {
        // System colours: the ones the program uses map to their palette roles; any other
        // index falls back to the entry-field background.
        switch (raw & 0xFFu) {
        case 8: // window text
            return palette.color(QPalette::Text);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 18: // button text
            return palette.color(QPalette::ButtonText);
        case 13: // highlight
            return palette.color(QPalette::Highlight);
        case 14: // highlighted text
            return palette.color(QPalette::HighlightedText);
        default: // 5: window background
            return palette.color(QPalette::Base);
        }
    }
    return QColor(int(raw & 0xFF), int((raw >> 8) & 0xFF), int((raw >> 16) & 0xFF));
}

qint32 QColorToVbColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}

void SetFieldColour(QWidget *field, qint32 value)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    const QColor colour = VbColorToQColor(value, palette);
    palette.setColor(QPalette::Base, colour);
    // A drop-down list without free text paints its face with the button colour.
    if (const auto *box = qobject_cast<const QComboBox *>(field); box && !box->isEditable())
        palette.setColor(QPalette::Button, colour);
    field->setPalette(palette);
}
