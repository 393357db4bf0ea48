#pragma once
#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

// Colours are stored as Windows colour values: 0x00BBGGRR, or the high bit plus the index of
// a system colour. A window converts the value when it paints.
QColor VbColorToQColor(qint32 value, const QPalette &palette);
// The stored form of a chosen colour (0x00BBGGRR).
qint32 QColorToVbColor(const QColor &color);
// Paints the background of an entry field (text box, selection box, list) with a stored
// colour; a drop-down list without free text gets it on its face too.
void SetFieldColour(QWidget *field, qint32 value);
