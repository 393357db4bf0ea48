#pragma once
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

// The frame of a top-level window: title bar and border, which the window manager adds
// around the window's inside when it shows the window. Window positions are kept as the
// frame's place and outer size; Qt positions the inside. A window that is not shown yet has
// no frame the program can know (0 on every side), so a place given before showing is
// corrected once the window manager has framed the window.

// The frame's width on each side; 0 while the window is not shown or not framed.
QMargins FrameMargins(const QWidget *window);
// The frame a window will get, for a window not framed yet: that of a framed window of the
// program (the active one first), since the window manager frames them alike; 0 when none is.
QMargins ExpectedFrameMargins(const QWidget *window);
// The outer rectangle's top left corner and size.
QPoint FramePosition(const QWidget *window);
QSize FrameSize(const QWidget *window);
// Puts the frame's top left corner at `framePos`. For a window not framed yet the inside
// goes there now, and the window moves to the right place as soon as it has its frame.
void PlaceFrame(QWidget *window, const QPoint &framePos);

// Gives the frame the outer size `outer`. A window not framed yet is sized for the frame the
// other windows have, and sized again as soon as it has its own frame.
void SizeFrame(QWidget *window, const QSize &outer);

// Puts the window centred over `over` (the screen's centre when there is none), moved as far
// as needed for the whole window, frame included, to stand on the available screen.
void PlaceOnScreen(QWidget *window, const QWidget *over);

// Moves the window, once it is shown and framed, as far as needed for its whole title bar to
// stand on the available screen: a place stored on a screen no longer there, or past an edge of
// this one, would leave the user no title bar to take the window by.
void KeepTitleBarOnScreen(QWidget *window);

// Seam: tests stand in for a window manager (the frame of a window; nullptr restores the
// platform's).
using FrameMarginsProvider = std::function<QMargins(const QWidget *)>;
void SetFrameMarginsProvider(FrameMarginsProvider provider);
