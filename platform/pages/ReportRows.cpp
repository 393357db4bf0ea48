#include "platform/pages/ReportRows.h"

#include "platform/files/TextDecoding.h"

#include <algorithm>

namespace {
// Pieces of the kept cells, in bytes.
constexpr size_t kPieceBytes = size_t(4) << 20;

// Writes the number with the given digits, zero-padded.
char *putDigits(char *at, int number, int digits)
{
    for (int i = digits; i-- > 0; number /= 10)
        at[i] = char('0' + number % 10);
    return at + digits;
}
}

char *ReportRows::grow(size_t bytes)
{
    if (m_pieces.empty() || size_t(m_end - m_next) < bytes) {
        // The open row moves along to the new piece, so a row always stands in one piece.
        const size_t written = size_t(m_next - m_rowStart);
        const size_t size = std::max(kPieceBytes, 2 * (written + bytes));
        LargeBlock piece = MakeLargeBlock(size);
        char *start = piece.get();
        if (written > 0)
            std::memcpy(start, m_rowStart, written);
        m_pieces.push_back(std::move(piece));
        m_rowStart = start;
        m_next = start + written;
        m_end = start + size;
    }
    char *const at = m_next;
    m_next += bytes;
    return at;
}

char *ReportRows::cell(size_t length)
{
    const bool isLong = length >= kLongCell;
    char *at = grow(length + (isLong ? 1 + sizeof(quint32) : 1));
    if (!isLong) {
        *at++ = char(length);
    } else {
        *at++ = char(kLongCell);
        const quint32 value = quint32(length);
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    }
    return at;
}

void ReportRows::BeginRow()
{
    m_next = m_rowStart;
    m_open = true;
}

void ReportRows::AddText(QStringView text)
{
    // ASCII (nearly every text) byte by byte in one pass that also finds any other character;
    // such a text is taken back and goes in as Qt encodes it.
    const ptrdiff_t before = m_next - m_rowStart;   // the row may move to a new piece
    if (NarrowAscii(text, cell(size_t(text.size()))))
        return;
    m_next = m_rowStart + before;   // the cell's length and bytes taken back
    AddUtf8(text.toUtf8());
}

void ReportRows::AddUtf8(QUtf8StringView text)
{
    if (!text.isEmpty())
        std::memcpy(cell(size_t(text.size())), text.data(), size_t(text.size()));
    else
        cell(0);
}

void ReportRows::AddDay(int year, int month, int day, ListRows::DayForm form)
{
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        AddText(ListRows::DayText(year, month, day, form));
        return;
    }
    if (form == ListRows::DayForm::Digits) {
        putDigits(putDigits(putDigits(cell(8), year, 4), month, 2), day, 2);
        return;
    }
    char *at = putDigits(cell(10), day, 2);
    *at++ = '.';
    at = putDigits(at, month, 2);
    *at++ = '.';
    putDigits(at, year, 4);
}

void ReportRows::AddTime(int hour, int minute)
{
    if (hour < 0 || hour > 99 || minute < 0 || minute > 99) {
        AddText(ListRows::TimeText(hour, minute));
        return;
    }
    char *at = putDigits(cell(5), hour, 2);
    *at++ = ':';
    putDigits(at, minute, 2);
}

qint64 ReportRows::EndRow()
{
    if (!m_open)
        BeginRow();   // a row without cells
    m_open = false;
    if (m_pieces.empty())
        grow(0);   // a row without cells before any other still needs a piece to stand in
    const qint64 handle =
        qint64(m_pieces.size() - 1) << 32 | qint64(m_rowStart - m_pieces.back().get());
    m_rowStart = m_next;
    ++m_count;
    return handle;
}

void ReportRows::Clear()
{
    std::vector<LargeBlock>().swap(m_pieces);
    m_rowStart = m_next = m_end = nullptr;
    m_open = false;
    m_count = 0;
}
