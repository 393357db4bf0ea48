#pragma once
#include <QString>
#include <QVariant>

// Replaces every occurrence of search in text (case-sensitive, left to right, without
// overlap; the inserted replacement is never searched again). An empty search leaves the text
// as it is. A null argument shows the error's description and gives an empty text.
QString CharChange(const QVariant &text, const QVariant &search, const QVariant &replacement);
