#pragma once
// Texts that may come from the older Windows program (selection profiles, the DOK update
// file): UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole text; a leading UTF-8 byte-order mark is dropped.
QString DecodeText(const QByteArray &bytes);

// The text split into lines: CR LF, LF and CR each end a line; a last line end adds no empty
// line.
QStringList DecodeLines(const QByteArray &bytes);
