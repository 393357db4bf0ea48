#pragma once
#include <QUtf8StringView>

#include <string>

class DbRowView;
class DbValue;

// Appends a field's value to the key of its QSO, so that two keys are equal exactly when the
// engine's DISTINCT takes the fields as equal: Null equals Null; numbers compare by value (12
// equals 12.0) and never equal a text; texts compare character by character, and in a
// case-blind field "A" to "Z" equal "a" to "z" (the engine folds no other letter). Each value
// carries its type and length (one byte for a short text), so the fields of a key cannot run
// into each other.
void AppendQsoKey(std::string &key, const DbValue &value, bool caseBlind);

// Appends a field's value to a key that sorts as the engine's ORDER BY sorts the field: Null
// first, then numbers by value, then texts byte by byte in UTF-8 (in a case-blind field "A" to
// "Z" as "a" to "z"), a text before every longer text it begins. The keys of rows built from
// the same fields compare as byte strings (shorter first where one begins the other), field by
// field, so one comparison of two keys orders two rows.
void AppendOrderKey(std::string &key, const DbValue &value, bool caseBlind);
// The same for a text of UTF-8 bytes, and for a column of a row as the engine reads it.
void AppendOrderText(std::string &key, QUtf8StringView text, bool caseBlind);
void AppendOrderKey(std::string &key, const DbRowView &row, int column, bool caseBlind);
