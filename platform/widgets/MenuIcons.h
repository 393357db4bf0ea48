#pragma once
#include <QIcon>
#include <QString>

// The pictures of the tool-bar buttons (the project's own, compiled in from icons.qrc), by
// the button's key ("btnUtc", ...). A key without a picture gives a null icon.
QIcon ToolBarIcon(const QString &key);

// The picture of the small buttons beside a filter field that clear it (logbook list, DOK,
// squares and zones windows): a funnel crossed out.
QIcon ClearFilterIcon();

// The pictures of the page orientation choice of printed reports: an upright or a turned page.
QIcon PageOrientationIcon(bool landscape);
