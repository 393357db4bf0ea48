#pragma once
#include <QString>
#include <QtGlobal>

class QComboBox;

// The folder part of a full file name (before the last "/"), empty without a "/".
QString GetPath(const QString &fullName);
// The name part of a full file name (after the last "/"), the whole text without a "/".
QString GetFileName(const QString &fullName);
// Position (from 0) of the last entry whose item data is the id; 0 when none matches.
int GetComboIndex(const QComboBox *box, qint32 id);
