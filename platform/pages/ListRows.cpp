#include "platform/pages/ListRows.h"

#include "platform/files/TextDecoding.h"


#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {
// A text given as bytes (ASCII) or as UTF-16 equals a stored text.
template <class Unit>
bool sameText(const Unit *text, size_t size, QStringView stored)
{
    return size_t(stored.size()) == size
           && std::equal(text, text + size, stored.utf16(), [](Unit a, char16_t b) {
                  return char16_t(std::make_unsigned_t<Unit>(a)) == b;
              });
}

// A cell: its kind in the top three bits, its value in the others.
enum Kind : quint32 { TextCell = 0, DayDigitsCell = 1, DayDottedCell = 2, TimeCell = 3,
                      NumberCell = 4, OwnTextCell = 5 };
constexpr int kKindShift = 29;
constexpr quint32 kValueMask = (1u << kKindShift) - 1;

constexpr quint32 code(Kind kind, quint32 value)
{
    return (quint32(kind) << kKindShift) | value;
}

// Appends the number with at least the given digits, zero-padded.
void appendDigits(QString &out, quint32 number, int digits)
{
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 || n < digits);
    while (n > 0)
        out.append(QLatin1Char(buffer[--n]));
}

// A key ending in a number written without leading zeros splits into its prefix and that
// number ("IL4711" → "IL", 4711), so the number is kept as a number. Every other key is kept
// whole. Equal keys always split alike.
bool splitKey(QStringView key, QStringView &prefix, quint32 &number)
{
    qsizetype start = key.size();
    while (start > 0 && key[start - 1] >= u'0' && key[start - 1] <= u'9')
        --start;
    const qsizetype digits = key.size() - start;
    if (digits == 0 || digits > 10 || (digits > 1 && key[start] == u'0'))
        return false;
    quint64 value = 0;
    for (qsizetype i = start; i < key.size(); ++i)
        value = value * 10 + quint64(key[i].unicode() - u'0');
    if (value > std::numeric_limits<quint32>::max())
        return false;
    prefix = key.left(start);
    number = quint32(value);
    return true;
}
}

// ---------------------------------------------------------------------------------------------
ListTexts::ListTexts()
{
    Clear();
}

void ListTexts::Reserve(size_t texts, size_t chars)
{
    m_starts.reserve(m_starts.size() + texts);
    m_chars.reserve(m_chars.size() + chars);
}

void ListTexts::Clear()
{
    LargeVector<char16_t>().swap(m_chars);
    LargeVector<quint32>{0}.swap(m_starts);
    std::vector<Slot>(16, Slot{0, 0}).swap(m_slots);
    m_inTable = 0;
    Add(QStringView());   // text 0: ""
}

template <class Unit>
quint32 ListTexts::hashOf(const Unit *text, size_t size)
{
    // FNV-1a over the characters, then mixed so that the low bits, which pick the slot,
    // depend on every character. An ASCII text hashes alike as bytes and as UTF-16.
    quint32 hash = 2166136261u ^ quint32(size);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ quint32(std::make_unsigned_t<Unit>(text[i]))) * 16777619u;
    hash ^= hash >> 16;
    hash *= 0x7feb352du;
    hash ^= hash >> 15;
    return hash;
}

template <class Unit>
size_t ListTexts::slotOf(const Unit *text, size_t size, quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
        const Slot &entry = m_slots[slot];
        if (entry.text == 0)
            return slot;
        if (entry.hash == hash && sameText(text, size, Text(entry.text - 1)))
            return slot;
    }
}

quint32 ListTexts::Find(QStringView text) const
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const size_t size = size_t(text.size());
    const quint32 found = m_slots[slotOf(units, size, hashOf(units, size))].text;
    return found == 0 ? kNone : found - 1;
}

template <class Unit>
quint32 ListTexts::keep(const Unit *text, size_t size)
{
    const quint32 index = Count();
    const size_t at = m_chars.size();
    m_chars.resize(at + size);
    std::transform(text, text + size, m_chars.begin() + qsizetype(at),
                   [](Unit unit) { return char16_t(std::make_unsigned_t<Unit>(unit)); });
    m_starts.push_back(quint32(m_chars.size()));
    return index;
}

quint32 ListTexts::Keep(QStringView text)
{
    return keep(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

template <class Unit>
quint32 ListTexts::add(const Unit *text, size_t size, quint32 hash)
{
    const size_t slot = slotOf(text, size, hash);
    if (m_slots[slot].text != 0)
        return m_slots[slot].text - 1;
    const quint32 index = keep(text, size);
    m_slots[slot] = Slot{index + 1, hash};
    if (size_t(++m_inTable) * 2 > m_slots.size())
        grow();
    return index;
}

quint32 ListTexts::Add(QStringView text)
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const size_t size = size_t(text.size());
    return add(units, size, hashOf(units, size));
}

void ListTexts::grow()
{
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, 0});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &entry : old) {
        if (entry.text == 0)
            continue;
        size_t slot = entry.hash & mask;
        while (m_slots[slot].text != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
}

// ---------------------------------------------------------------------------------------------
quint32 ListRows::textCode(QStringView text)
{
    return code(TextCell, m_texts.Add(text));
}

QStringView ListRows::storedText(quint32 cell) const
{
    return Kind(cell >> kKindShift) == OwnTextCell ? m_ownTexts.Text(cell & kValueMask)
                                                   : m_texts.Text(cell & kValueMask);
}

size_t ListRows::nextPosition() const
{
    return m_open ? m_cells.size() - m_openRow.cellsAt : kNoPosition;
}

template <class Unit>
quint32 ListRows::textCell(const Unit *text, size_t size, size_t position)
{
    if (size == 0)
        return code(TextCell, 0);
    if (position == kNoPosition)
        return code(TextCell, m_texts.add(text, size, ListTexts::hashOf(text, size)));
    if (position >= m_columnTexts.size())
        m_columnTexts.resize(position + 1);
    ColumnTexts &column = m_columnTexts[position];
    // The text of the row before at this position.
    if (column.lastCell != 0 && sameText(text, size, storedText(column.lastCell))) {
        if (column.sampled < kSampleTexts) {
            column.chars += quint64(size);
            ++column.sampled;
        }
        return column.lastCell;
    }
    quint32 cell;
    if (column.own && m_ownTexts.Count() < kValueMask) {
        cell = code(OwnTextCell, m_ownTexts.keep(text, size));
    } else {
        const quint32 hash = ListTexts::hashOf(text, size);
        ColumnTexts::Recent &recent = column.recent[hash % ColumnTexts::kRecent];
        if (recent.cell != 0 && recent.hash == hash
            && sameText(text, size, storedText(recent.cell))) {
            cell = recent.cell;
            if (column.sampled < kSampleTexts) {
                column.chars += quint64(size);
                ++column.sampled;
            }
        } else {
            const quint32 before = m_texts.Count();
            cell = code(TextCell, m_texts.add(text, size, hash));
            recent = {hash, cell};
            if (column.sampled < kSampleTexts) {
                column.fresh += m_texts.Count() != before ? 1 : 0;
                column.chars += quint64(size);
                if (++column.sampled == kSampleTexts) {
                    column.own = column.fresh * 2 > kSampleTexts;
                    // Room for the texts of the rows still to come, judged by the sampled
                    // ones (with a margin: room not written to costs no memory), so the store
                    // does not grow by copies.
                    const size_t coming =
                        m_expectedRows > rowsEnded() ? m_expectedRows - rowsEnded() : 0;
                    if (column.own && coming > 0)
                        m_ownTexts.Reserve(coming,
                                           coming * (column.chars / kSampleTexts + 1) * 5 / 4);
                }
            }
        }
    }
    column.lastCell = cell;
    return cell;
}

void ListRows::beginRow(quint32 key, quint32 keyNumber)
{
    if (m_open)
        m_cells.resize(m_openRow.cellsAt);
    m_open = true;
    m_openRow = Stored{key, keyNumber, quint32(m_cells.size()), 0};
    // While placing, a row without a place named goes after all places.
    m_openPlace = !m_placing ? -1
                  : m_nextPlace >= 0 ? m_nextPlace
                                     : int(m_rows.size() - m_placeBase);
    m_nextPlace = -1;
}

size_t ListRows::rowsEnded() const
{
    return m_placing ? m_placeBase + m_placed : m_rows.size();
}

void ListRows::BeginPlacing(int count)
{
    if (m_open) {
        m_cells.resize(m_openRow.cellsAt);
        m_open = false;
    }
    m_placing = true;
    m_placeBase = m_rows.size();
    m_placed = 0;
    m_nextPlace = -1;
    m_placedRows.reserve(size_t(std::max(count, 0)));
    m_placedAt.reserve(size_t(std::max(count, 0)));
    m_expectedRows = m_placeBase + size_t(std::max(count, 0));
    // An empty place has no cells: every row ended has at least one.
    m_rows.resize(m_expectedRows, Stored{0, 0, 0, 0});
}

void ListRows::placeRow()
{
    // Kept in the order read with its place beside it; EndPlacing puts each at its place in
    // one tight pass, where a write far away row after row would wait for memory while the
    // rows are read. A place past those made at the start makes the list longer at once, so
    // Size() counts it and a row without a place goes after it.
    const size_t at = m_placeBase + size_t(m_openPlace);
    if (at >= m_rows.size())
        m_rows.resize(at + 1, Stored{0, 0, 0, 0});
    ++m_placed;
    m_placedRows.push_back(m_openRow);
    m_placedAt.push_back(m_openPlace);
}

void ListRows::EndPlacing()
{
    if (!m_placing)
        return;
    if (m_open) {
        m_cells.resize(m_openRow.cellsAt);
        m_open = false;
    }
    m_placing = false;
    m_nextPlace = m_openPlace = -1;
    for (size_t i = 0; i < m_placedRows.size(); ++i)
        m_rows[m_placeBase + size_t(m_placedAt[i])] = m_placedRows[i];
    LargeVector<Stored>().swap(m_placedRows);
    LargeVector<int>().swap(m_placedAt);
    m_rows.erase(std::remove_if(m_rows.begin() + qsizetype(m_placeBase), m_rows.end(),
                                [](const Stored &row) { return row.cellCount == 0; }),
                 m_rows.end());
}

void ListRows::BeginRow(QStringView key)
{
    QStringView prefix;
    quint32 number = 0;
    if (splitKey(key, prefix, number))
        beginRow(m_texts.Add(prefix) | kKeyNumber, number);
    else
        beginRow(m_texts.Add(key), 0);
}

void ListRows::BeginRow(QStringView keyPrefix, qint64 number)
{
    const bool plain = number >= 0 && number <= std::numeric_limits<quint32>::max() &&
                       (keyPrefix.isEmpty() || !keyPrefix.back().isDigit());
    if (plain) {
        // Rows of one list mostly share their prefix: it is looked up once.
        if (m_keyPrefix == ListTexts::kNone || m_texts.Text(m_keyPrefix) != keyPrefix)
            m_keyPrefix = m_texts.Add(keyPrefix);
        beginRow(m_keyPrefix | kKeyNumber, quint32(number));
    }
    else
        BeginRow(keyPrefix.toString() + QString::number(number));
}

void ListRows::AddText(QStringView text)
{
    m_cells.push_back(textCell(reinterpret_cast<const char16_t *>(text.utf16()),
                               size_t(text.size()), nextPosition()));
}

void ListRows::AddUtf8(QUtf8StringView text)
{
    // Stored texts are mostly ASCII, which takes one character per byte; any other goes
    // through Qt's decoding.
    if (!IsAscii(text)) {
        AddText(text.toString());
        return;
    }
    m_cells.push_back(textCell(text.data(), size_t(text.size()), nextPosition()));
}

void ListRows::AddDay(int year, int month, int day, DayForm form)
{
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        // Not a day this form can hold: kept as the text it shows.
        AddText(DayText(year, month, day, form));
        return;
    }
    const quint32 value = quint32(year * 10000 + month * 100 + day);
    m_cells.push_back(code(form == DayForm::Digits ? DayDigitsCell : DayDottedCell, value));
}

void ListRows::AddTime(int hour, int minute)
{
    if (hour < 0 || hour > 99 || minute < 0 || minute > 99) {
        AddText(TimeText(hour, minute));
        return;
    }
    m_cells.push_back(code(TimeCell, quint32(hour * 100 + minute)));
}

QString ListRows::DayText(int year, int month, int day, DayForm form)
{
    QString text = form == DayForm::Digits
                       ? QStringLiteral("%1%2%3").arg(year, 4, 10, QLatin1Char('0'))
                       : QStringLiteral("%3.%2.%1").arg(year, 4, 10, QLatin1Char('0'));
    return text.arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString ListRows::TimeText(int hour, int minute)
{
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

void ListRows::AddNumber(qint64 number)
{
    if (number < 0 || number > qint64(kValueMask))
        AddText(QString::number(number));
    else
        m_cells.push_back(code(NumberCell, quint32(number)));
}

void ListRows::EndRow()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_cells.size() == m_openRow.cellsAt)
        m_cells.push_back(code(TextCell, 0));
    m_openRow.cellCount = quint32(m_cells.size() - m_openRow.cellsAt);
    if (m_openPlace >= 0)
        placeRow();
    else
        m_rows.push_back(m_openRow);
    m_openPlace = -1;
}

void ListRows::ShareColumn(int position)
{
    if (position < 0)
        return;
    if (size_t(position) >= m_columnTexts.size())
        m_columnTexts.resize(size_t(position) + 1);
    ColumnTexts &column = m_columnTexts[size_t(position)];
    column.sampled = kSampleTexts;
    column.own = false;
}

void ListRows::Reserve(int rows, int cellsPerRow)
{
    m_expectedRows = m_rows.size() + size_t(std::max(rows, 0));
    m_rows.reserve(m_rows.size() + size_t(std::max(rows, 0)));
    m_cells.reserve(m_cells.size() + size_t(std::max(rows, 0)) * size_t(std::max(cellsPerRow, 1)));
}

void ListRows::Append(const ListRow &row)
{
    BeginRow(row.key);
    for (const QString &cell : row.cells)
        AddText(cell);
    EndRow();
}

void ListRows::Append(ListRows &&other)
{
    if (other.m_open) {
        other.m_cells.resize(other.m_openRow.cellsAt);
        other.m_open = false;
    }
    if (m_rows.empty() && !m_open && m_texts.Count() == 1 && m_ownTexts.Count() == 1) {
        *this = std::move(other);
        return;
    }
    // The other list's shared texts get their places among these as they are met; its own
    // texts stay texts of their own.
    std::vector<quint32> textOf(other.m_texts.Count(), ListTexts::kNone);
    auto mapText = [&](quint32 index) {
        if (textOf[index] == ListTexts::kNone)
            textOf[index] = m_texts.Add(other.m_texts.Text(index));
        return textOf[index];
    };
    auto mapCell = [&](quint32 cell, size_t position) {
        switch (Kind(cell >> kKindShift)) {
        case TextCell:
            return code(TextCell, mapText(cell & kValueMask));
        case OwnTextCell: {
            const QStringView text = other.m_ownTexts.Text(cell & kValueMask);
            return textCell(reinterpret_cast<const char16_t *>(text.utf16()),
                            size_t(text.size()), position);
        }
        default:
            return cell;
        }
    };
    if (m_open) {
        m_cells.resize(m_openRow.cellsAt);
        m_open = false;
    }
    m_rows.reserve(m_rows.size() + other.m_rows.size());
    m_cells.reserve(m_cells.size() + other.m_cells.size());
    for (const Stored &row : other.m_rows) {
        Stored copy = row;
        copy.key = mapText(row.key & ~kKeyNumber) | (row.key & kKeyNumber);
        copy.cellsAt = quint32(m_cells.size());
        for (quint32 i = 0; i < row.cellCount; ++i)
            m_cells.push_back(mapCell(other.m_cells[row.cellsAt + i], i));
        m_rows.push_back(copy);
    }
    other.Clear();
}

void ListRows::MoveLastTo(int at)
{
    std::rotate(m_rows.begin() + at, m_rows.end() - 1, m_rows.end());
}

void ListRows::Reorder(std::span<const int> order)
{
    // Gathered into new vectors: the reads of the old rows do not wait for each other, where
    // following the order's cycles in place would wait for every row in turn. The cells and
    // the texts kept as their own are gathered too, so a walk over the rows in their new
    // order (a report, a sort) reads its memory from front to back. A row begun and not
    // ended is dropped.
    if (m_open) {
        m_cells.resize(m_openRow.cellsAt);
        m_open = false;
    }
    LargeVector<Stored> reordered;
    reordered.reserve(order.size());
    LargeVector<quint32> cells;
    cells.reserve(m_cells.size());
    ListTexts own;
    if (const quint32 texts = m_ownTexts.Count(); texts > 1) {
        const QStringView last = m_ownTexts.Text(texts - 1);
        own.Reserve(texts, size_t(last.data() + last.size() - m_ownTexts.Text(0).data()));
    }
    for (const int from : order) {
        Stored row = m_rows[size_t(from)];
        const quint32 at = quint32(cells.size());
        for (quint32 i = 0; i < row.cellCount; ++i) {
            quint32 cell = m_cells[row.cellsAt + i];
            if (cell >> kKindShift == OwnTextCell)
                cell = code(OwnTextCell, own.Keep(m_ownTexts.Text(cell & kValueMask)));
            cells.push_back(cell);
        }
        row.cellsAt = at;
        reordered.push_back(row);
    }
    m_rows.swap(reordered);
    m_cells.swap(cells);
    m_ownTexts = std::move(own);
    for (ColumnTexts &column : m_columnTexts)
        column.lastCell = 0;   // own texts have new numbers
}

void ListRows::Clear()
{
    m_texts.Clear();
    m_ownTexts.Clear();
    m_columnTexts.clear();
    m_expectedRows = 0;
    m_keyPrefix = ListTexts::kNone;
    LargeVector<Stored>().swap(m_rows);
    LargeVector<quint32>().swap(m_cells);
    m_open = false;
    m_placing = false;
    m_nextPlace = m_openPlace = -1;
    LargeVector<Stored>().swap(m_placedRows);
    LargeVector<int>().swap(m_placedAt);
}

QString ListRows::Key(int row) const
{
    const Stored &stored = m_rows[size_t(row)];
    QString key = m_texts.Text(stored.key & ~kKeyNumber).toString();
    if (stored.key & kKeyNumber)
        appendDigits(key, stored.keyNumber, 1);
    return key;
}

int ListRows::FindKey(QStringView key) const
{
    QStringView prefix;
    quint32 number = 0;
    quint32 text;
    if (splitKey(key, prefix, number)) {
        text = m_texts.Find(prefix);
        if (text == ListTexts::kNone)
            return -1;
        text |= kKeyNumber;
    } else {
        text = m_texts.Find(key);
        if (text == ListTexts::kNone)
            return -1;
    }
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == text && (!(text & kKeyNumber) || m_rows[i].keyNumber == number))
            return int(i);
    return -1;
}

ListRow ListRows::Row(int row) const
{
    ListRow out;
    out.key = Key(row);
    const int count = CellCount(row);
    out.cells.reserve(count);
    for (int i = 0; i < count; ++i)
        out.cells.append(Cell(row, i));
    return out;
}

quint32 ListRows::CellCode(int row, int position) const
{
    const Stored &stored = m_rows[size_t(row)];
    if (position < 0 || quint32(position) >= stored.cellCount)
        return code(TextCell, 0);
    return m_cells[stored.cellsAt + quint32(position)];
}

std::vector<quint32> ListRows::SortCodes(int position) const
{
    std::vector<quint32> codes(m_rows.size());
    ListTexts seen;                      // the own texts met, each once
    std::vector<quint32> codeOfSeen;     // per text seen: the code standing for it
    for (size_t row = 0; row < m_rows.size(); ++row) {
        quint32 cell = CellCode(int(row), position);
        if (cell >> kKindShift == OwnTextCell) {
            const quint32 before = seen.Count();
            const quint32 index = seen.Add(m_ownTexts.Text(cell & kValueMask));
            if (seen.Count() != before)
                codeOfSeen.resize(seen.Count(), cell);
            cell = codeOfSeen[index];
        }
        codes[row] = cell;
    }
    return codes;
}

QString ListRows::CodeText(quint32 cell) const
{
    switch (Kind(cell >> kKindShift)) {
    case TextCell:
        return m_texts.Text(cell & kValueMask).toString();
    case OwnTextCell:
        return m_ownTexts.Text(cell & kValueMask).toString();
    default: {
        QString text;
        formatValue(text, cell);
        return text;
    }
    }
}

QStringView ListRows::CellView(int row, int position, QString &scratch) const
{
    const quint32 cell = CellCode(row, position);
    switch (Kind(cell >> kKindShift)) {
    case TextCell:
        return m_texts.Text(cell & kValueMask);
    case OwnTextCell:
        return m_ownTexts.Text(cell & kValueMask);
    default:
        scratch.resize(0);
        formatValue(scratch, cell);
        return scratch;
    }
}

void ListRows::formatValue(QString &text, quint32 cell)
{
    const quint32 value = cell & kValueMask;
    switch (Kind(cell >> kKindShift)) {
    case DayDigitsCell:
        text.reserve(8);
        appendDigits(text, value, 8);
        return;
    case DayDottedCell:
        text.reserve(10);
        appendDigits(text, value % 100, 2);
        text.append(u'.');
        appendDigits(text, value / 100 % 100, 2);
        text.append(u'.');
        appendDigits(text, value / 10000, 4);
        return;
    case TimeCell:
        text.reserve(5);
        appendDigits(text, value / 100, 2);
        text.append(u':');
        appendDigits(text, value % 100, 2);
        return;
    case NumberCell:
        appendDigits(text, value, 1);
        return;
    default:
        return;
    }
}

void ListRows::SetCell(int row, int position, QStringView text)
{
    Stored &stored = m_rows[size_t(row)];
    if (quint32(position) >= stored.cellCount) {
        // The row's run of cells grows: it moves to the end, the old run is left unused.
        const quint32 at = quint32(m_cells.size());
        m_cells.resize(at + quint32(position) + 1, code(TextCell, 0));
        std::copy_n(m_cells.begin() + stored.cellsAt, stored.cellCount, m_cells.begin() + at);
        stored.cellsAt = at;
        stored.cellCount = quint32(position) + 1;
    }
    m_cells[stored.cellsAt + quint32(position)] = textCode(text);
}
