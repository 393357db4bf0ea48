#pragma once
#include <QString>

class QWidget;

// For the start benchmark: when the environment variable MURVEX_FIRST_PAINT_MARKER names a
// file, the window's first complete paint writes the wall-clock time (milliseconds since the
// epoch) into it, so a launcher can time the start of the process to the first picture.
// Without the variable nothing is installed.
void MarkFirstPaint(QWidget *window);

// The name of the variable.
inline constexpr const char *kFirstPaintMarkerVariable = "MURVEX_FIRST_PAINT_MARKER";
