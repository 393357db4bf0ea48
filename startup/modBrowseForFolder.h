#pragma once
#include <QString>

class QWidget;

// The folder picker: the chosen folder, or an empty text when the user cancels.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &initialFolder = {});

// The text before the first NUL character (the whole text when it holds none).
QString StripNull(const QString &text);
