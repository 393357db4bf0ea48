#include "platform/ReportRows.h"

#include <algorithm>

namespace {
// Pieces of the kept cells, in characters.
constexpr size_t kPieceUnits = size_t(2) << 20;

// Writes the number with the given digits, zero-padded.
char16_t *putDigits(char16_t *at, int number, int digits)
{
    for (int i = digits; i-- > 0; number /= 10)
        at[i] = char16_t(u'0' + number % 10);
    return at + digits;
}
}

char16_t *ReportRows::grow(size_t units)
{
    if (size_t(m_end - m_next) < units) {
        // The open row moves along to the new piece, so a row always stands in one piece.
        const size_t written = size_t(m_next - m_rowStart);
        const size_t size = std::max(kPieceUnits, 2 * (written + units));
        LargeBlock piece = MakeLargeBlock(size * sizeof(char16_t));
        auto *start = reinterpret_cast<char16_t *>(piece.get());
        std::copy_n(m_rowStart, written, start);
        m_pieces.push_back(std::move(piece));
        m_rowStart = start;
        m_next = start + written;
        m_end = start + size;
    }
    char16_t *const at = m_next;
    m_next += units;
    return at;
}

char16_t *ReportRows::cell(size_t length)
{
    char16_t *at = grow(length + (length < kLongCell ? 1 : 3));
    if (length < kLongCell) {
        *at++ = char16_t(length);
    } else {
        *at++ = kLongCell;
        *at++ = char16_t(length >> 16);
        *at++ = char16_t(length & 0xFFFF);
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
    std::copy_n(text.utf16(), text.size(), cell(size_t(text.size())));
}

void ReportRows::AddUtf8(QUtf8StringView text)
{
    // Stored texts are mostly ASCII, which takes one character per byte: widened in one pass
    // that also finds any other byte. Such a text is taken back and goes through Qt's
    // decoding.
    const ptrdiff_t before = m_next - m_rowStart;   // the row may move to a new piece
    char16_t *const at = cell(size_t(text.size()));
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    unsigned char all = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        at[i] = bytes[i];
        all |= bytes[i];
    }
    if (all < 0x80)
        return;
    m_next = m_rowStart + before;   // the cell's length and characters taken back
    AddText(text.toString());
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
    char16_t *at = putDigits(cell(10), day, 2);
    *at++ = u'.';
    at = putDigits(at, month, 2);
    *at++ = u'.';
    putDigits(at, year, 4);
}

void ReportRows::AddTime(int hour, int minute)
{
    if (hour < 0 || hour > 99 || minute < 0 || minute > 99) {
        AddText(ListRows::TimeText(hour, minute));
        return;
    }
    char16_t *at = putDigits(cell(5), hour, 2);
    *at++ = u':';
    putDigits(at, minute, 2);
}

qint64 ReportRows::EndRow()
{
    if (!m_open)
        BeginRow();   // a row without cells
    m_open = false;
    m_rows.push_back(m_rowStart);
    m_rowStart = m_next;
    return qint64(m_rows.size()) - 1;
}

void ReportRows::Clear()
{
    std::vector<LargeBlock>().swap(m_pieces);
    LargeVector<const char16_t *>().swap(m_rows);
    m_rowStart = m_next = m_end = nullptr;
    m_open = false;
}
