#pragma once
#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours are stored as Windows colour values: 0x00BBGGRR, or the high bit plus the index of
// a system colour. A window converts the value when it paints.
QColor VbColorToQColor(qint32 value, const QPalette &palette);
// The stored form of a chosen colour (0x00BBGGRR).
qint32 QColorToVbColor(const QColor &color);
