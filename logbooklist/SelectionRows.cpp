#include "logbooklist/SelectionRows.h"

#include "logbook/clsQslAbAn.h"
#include "logbooklist/SelectionQuery.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {
// Two texts joined by one blank, without blanks at either end; made in `buffer`, whose room
// serves the next row again.
QStringView joined(QString &buffer, const QString &first, const QString &second)
{
    buffer.resize(0);
    buffer.append(first).append(u' ').append(second);
    qsizetype begin = 0;
    qsizetype end = buffer.size();
    while (begin < end && buffer[begin] == u' ')
        ++begin;
    while (end > begin && buffer[end - 1] == u' ')
        --end;
    return QStringView(buffer).sliced(begin, end - begin);
}

// The columns the chosen fields show, the QSO number first: a row is read with those alone.
QStringList columnsOf(const OutputFieldFlags &fields)
{
    static const char *const kColumns[OutputFieldCount][4] = {
        {"CallRuft"}, {"QslVia"}, {"Datum"}, {"Zeit"}, {"Frequenz"}, {"Betriebsart"},
        {"Rapport"}, {"CallVerkehrtMit"}, {"QslAb", "QslAn", "DatumQslAb", "DatumQslAn"},
        {"CallRuftOp"}, {"CallRuftQth"}, {"CallRuftOp", "CallRuftQth"}, {"Bemerkung1"},
        {"Bemerkung2"}, {"Bemerkung1", "Bemerkung2"}, {"Dok"}, {"Locator"}, {"CqZone"},
        {"ItuZone"},
    };
    QStringList columns{QStringLiteral("IndexLogbuch")};
    for (int field = 0; field < OutputFieldCount; ++field)
        if (fields[size_t(field)])
            for (const char *column : kColumns[field])
                if (column && !columns.contains(QLatin1String(column)))
                    columns << QLatin1String(column);
    return columns;
}

// The places in the list of the rows read: the place of each QSO number in `ordered` (the
// list's order). QSO numbers lie close together, so a number is found through a table over
// their range; numbers far apart are looked up in a sorted copy.
class ListPlaces {
public:
    explicit ListPlaces(const LargeVector<qint64> &ordered)
    {
        m_next = int(ordered.size());
        if (ordered.empty())
            return;
        const auto [low, high] = std::minmax_element(ordered.cbegin(), ordered.cend());
        m_first = *low;
        m_dense = quint64(*high - *low) < 4 * quint64(ordered.size()) + 1024;
        if (m_dense) {
            // A number named twice has its first place.
            m_placeOf.assign(size_t(*high - *low) + 1, -1);
            for (size_t i = ordered.size(); i-- > 0;)
                m_placeOf[size_t(ordered[i] - m_first)] = int(i);
        } else {
            m_byNumber.reserve(ordered.size());
            for (size_t i = 0; i < ordered.size(); ++i)
                m_byNumber.emplace_back(ordered[i], int(i));
            std::sort(m_byNumber.begin(), m_byNumber.end());
        }
    }

    // The place of a row read with this number; a row the order does not name (added since
    // it was read), or a number read again, goes after all others in the order read. A
    // place taken is struck out where it was found: the rows of a table come in the order of
    // their numbers, so that is memory read a moment before.
    int Take(qint64 number)
    {
        int *place = find(number);
        if (!place || *place < 0)
            return m_next++;
        return std::exchange(*place, -1);
    }

private:
    int *find(qint64 number)
    {
        if (m_dense)
            return number >= m_first && number - m_first < qint64(m_placeOf.size())
                       ? &m_placeOf[size_t(number - m_first)]
                       : nullptr;
        const auto at = std::lower_bound(m_byNumber.begin(), m_byNumber.end(),
                                         std::make_pair(number, 0));
        // A number named twice has its first place.
        return at != m_byNumber.end() && at->first == number ? &at->second : nullptr;
    }

    qint64 m_first = 0;
    bool m_dense = true;
    LargeVector<int> m_placeOf;                     // dense: per number - first, -1 none
    std::vector<std::pair<qint64, int>> m_byNumber; // otherwise: sorted
    int m_next = 0;
};
}

SelectionRows::SelectionRows(const QString &pathDB, const QString &statement,
                             const clsQslAbAn &codes)
    : m_db(OpenDatabase(pathDB, false, true)), m_statement(statement), m_codes(codes)
{
    m_order = m_db.ReadNumbers(SelectionQuery::NumbersInListOrder(statement));
}

void SelectionRows::Close() { m_db.Close(); }

void SelectionRows::findColumns(const DbRowView &row)
{
    // A column the chosen fields do not show is not read (-1).
    const auto column = [&row](const char *name) { return row.ColumnOf(name); };
    m_index = row.RequiredColumn("IndexLogbuch");
    m_call = column("CallRuft");
    m_via = column("QslVia");
    m_datum = column("Datum");
    m_zeit = column("Zeit");
    m_frequenz = column("Frequenz");
    m_betriebsart = column("Betriebsart");
    m_rapport = column("Rapport");
    m_worked = column("CallVerkehrtMit");
    m_qslAb = column("QslAb");
    m_qslAn = column("QslAn");
    m_datumQslAb = column("DatumQslAb");
    m_datumQslAn = column("DatumQslAn");
    m_op = column("CallRuftOp");
    m_qth = column("CallRuftQth");
    m_bemerkung1 = column("Bemerkung1");
    m_bemerkung2 = column("Bemerkung2");
    m_dok = column("Dok");
    m_locator = column("Locator");
    m_cqZone = column("CqZone");
    m_ituZone = column("ItuZone");
    m_rowTexts.resize(size_t(row.ColumnCount()));
    m_read.assign(m_rowTexts.size(), 0);
}

void SelectionRows::readRows(const OutputFieldFlags &fields,
                             const std::function<void(qint64 number, int place)> &add)
{
    ListPlaces places(m_order);
    try {
        m_db.ReadRows(SelectionQuery::RowsInTableOrder(m_statement, columnsOf(fields)),
                      [&](const DbRowView &row) {
            if (!m_row)
                findColumns(row);
            m_row = &row;
            std::fill(m_read.begin(), m_read.end(), 0);
            const qint64 number = row.Integer(m_index);
            add(number, places.Take(number));
        });
    } catch (...) {
        m_row = nullptr;
        throw;
    }
    m_row = nullptr;
}

qint64 SelectionRows::ReadList(ListRows &rows, const OutputFieldFlags &flags,
                               const Progress &progress)
{
    // Each row goes to its place in the list's order as it is read; rows that `rows` held
    // before stay in front as they are.
    qint64 read = 0;
    for (StatusSlot &status : m_statusSlots)
        status.listCell = 0;   // the cells of another list, or of this one before
    rows.BeginPlacing(int(m_order.size()));
    try {
        readRows(flags, [&](qint64 number, int place) {
            rows.PlaceNextRow(place);
            rows.BeginRow(u"IL", number);
            rows.AddNumber(number);
            addFields(rows, flags, true);
            rows.EndRow();
            ++read;
            if (progress)
                progress(read);
        });
    } catch (...) {
        rows.EndPlacing();
        throw;
    }
    rows.EndPlacing();
    return read;
}

void SelectionRows::First(const OutputFieldFlags &fields)
{
    m_reportRow = 0;
    m_rowCellsOf = size_t(-1);
    if (m_reportRead && fields == m_reportFields)
        return;
    m_report.Clear();
    m_reportRead = false;
    m_reportFields = fields;
    m_reportPosition.assign(OutputFieldCount, -1);
    int cells = 0;
    for (int field = 0; field < OutputFieldCount; ++field)
        if (fields[size_t(field)])
            m_reportPosition[size_t(field)] = cells++;
    m_rowCells.resize(size_t(cells));
    // Each row's cells are kept where they are read, and its place in the list's order
    // names them. While the engine reads, the rows are noted in the order read with their
    // places beside them; one tight pass afterwards puts each at its place, where a write far
    // away row after row would wait for memory in the middle of the engine's work. A place no
    // row came to (deleted between the two reads) is dropped.
    LargeVector<const char *> read;
    LargeVector<int> places;
    read.reserve(m_order.size());
    places.reserve(m_order.size());
    int end = int(m_order.size());
    readRows(fields, [&](qint64, int place) {
        m_report.BeginRow();
        addFields(m_report, fields, false);
        read.push_back(m_report.Row(m_report.EndRow()));
        places.push_back(place);
        end = std::max(end, place + 1);
    });
    m_reportAt.assign(size_t(end), nullptr);
    for (size_t i = 0; i < read.size(); ++i)
        m_reportAt[size_t(places[i])] = read[i];
    m_reportAt.erase(std::remove(m_reportAt.begin(), m_reportAt.end(), nullptr), m_reportAt.end());
    m_reportRead = true;
}

QUtf8StringView SelectionRows::Cell(int field)
{
    if (m_rowCellsOf != m_reportRow) {
        const char *at = m_reportAt[m_reportRow];
        for (QUtf8StringView &cell : m_rowCells)
            cell = ReportRows::Next(at);
        m_rowCellsOf = m_reportRow;
    }
    return m_rowCells[size_t(m_reportPosition[size_t(field)])];
}

const QString &SelectionRows::text(int column)
{
    QString &text = m_rowTexts[size_t(column)];
    if (!m_read[size_t(column)]) {
        m_read[size_t(column)] = 1;
        if (m_row->IsText(column))
            m_row->TextInto(column, text);
        else
            text = m_row->Value(column).toStringOrEmpty();
    }
    return text;
}

int SelectionRows::plainColumn(int field) const
{
    switch (field) {
    case ofRufzeichen: return m_call;
    case ofQslVia: return m_via;
    case ofFrequenz: return m_frequenz;
    case ofBetriebsart: return m_betriebsart;
    case ofRst: return m_rapport;
    case ofInQsoMit: return m_worked;
    case ofOpName: return m_op;
    case ofQth: return m_qth;
    case ofBemerkung1: return m_bemerkung1;
    case ofBemerkung2: return m_bemerkung2;
    case ofDok: return m_dok;
    case ofLocator: return m_locator;
    case ofCqZone: return m_cqZone;
    case ofItuZone: return m_ituZone;
    default: return -1;
    }
}

template <class Rows>
void SelectionRows::addFields(Rows &rows, const OutputFieldFlags &flags, bool sortableDay)
{
    for (int field = 0; field < OutputFieldCount; ++field) {
        if (!flags[size_t(field)])
            continue;
        if (field == ofDatum) {
            if constexpr (std::is_same_v<Rows, ListRows>)
                m_texts.AddDay(rows, *m_row, m_datum, sortableDay);
            else
                m_texts.AddDay(rows, *m_row, m_datum);
        }
        else if (field == ofZeit)
            m_texts.AddTime(rows, *m_row, m_zeit);
        else
            addFieldText(rows, field);
    }
}

bool SelectionRows::storedText(int column, QUtf8StringView &text) const
{
    if (m_row->IsText(column)) {
        text = m_row->Text(column);
        return true;
    }
    text = QUtf8StringView();
    return m_row->IsNull(column);
}

template <class Rows>
void SelectionRows::addFieldText(Rows &rows, int field)
{
    if (const int column = plainColumn(field); column >= 0) {
        // A stored text goes into the list as the engine gives it.
        QUtf8StringView stored;
        if (storedText(column, stored))
            rows.AddUtf8(stored);
        else
            rows.AddText(text(column));
        return;
    }
    switch (field) {
    case ofQslStatus: addQslStatus(rows); return;
    case ofOpNameQth: addJoined(rows, m_op, m_qth); return;
    case ofBemerkung12: addJoined(rows, m_bemerkung1, m_bemerkung2); return;
    default: rows.AddText(QStringView()); return;
    }
}

namespace {
bool datedLetter(QUtf8StringView letter)
{
    return letter == QUtf8StringView("B") || letter == QUtf8StringView("D");
}

// A date column's value whose text the status shows without a conversion that could fail:
// Null, empty or a day in the store's own form.
bool plainDay(QUtf8StringView stored)
{
    return stored.isEmpty() || QsoCellTexts::IsStoredDay(stored);
}
}

SelectionRows::StatusSlot *SelectionRows::qslStatus()
{
    // The status follows from the two letters and the date one of them shows: a received
    // letter with a text of its own hides the sent status and its date, and only B and D show
    // a date. A logbook repeats these often, so the text made for them once serves again,
    // found by the letters and the day's digits in one number. A value in another form goes
    // the whole way every time (its conversion may fail and say so).
    QUtf8StringView sent, received, sentDay, receivedDay;
    if (!storedText(m_qslAb, sent) || !storedText(m_qslAn, received) || sent.size() > 1
        || received.size() > 1)
        return nullptr;
    if ((datedLetter(sent) && !(storedText(m_datumQslAb, sentDay) && plainDay(sentDay)))
        || (datedLetter(received)
            && !(storedText(m_datumQslAn, receivedDay) && plainDay(receivedDay))))
        return nullptr;
    // A day is read only for a dated letter, and a dated received letter hides the sent
    // status: one day at most counts.
    if (received.size() == 1 && QByteArrayView("BDNPSU").contains(received[0]))
        sentDay = QUtf8StringView();
    const QUtf8StringView day = receivedDay.isEmpty() ? sentDay : receivedDay;
    quint64 key = quint64(sent.isEmpty() ? 0u : quint8(sent[0]))
                  | quint64(received.isEmpty() ? 0u : quint8(received[0])) << 8;
    if (!day.isEmpty())
        key |= quint64(QsoCellTexts::StoredDayNumber(day)) << 16;

    // An open table of the keys met, at most half full: a row costs one read of it, where a
    // logbook's days make it too large to stay in the processor's caches.
    if (2 * (m_statuses.size() + 1) > m_statusSlots.size()) {
        std::vector<StatusSlot> table(std::max<size_t>(1024, 2 * m_statusSlots.size()));
        for (const StatusSlot &slot : m_statusSlots)
            if (slot.status != 0)
                *freeSlot(table, slot.key) = slot;
        m_statusSlots.swap(table);
    }
    StatusSlot *slot = freeSlot(m_statusSlots, key);
    if (slot->status == 0) {
        m_statuses.push_back({madeQslStatus(), {}});
        m_statuses.back().utf8 = m_statuses.back().text.toUtf8();
        *slot = {key, quint32(m_statuses.size()), 0};
    }
    return slot;
}

SelectionRows::StatusSlot *SelectionRows::freeSlot(std::vector<StatusSlot> &table, quint64 key)
{
    // The slot that holds the key, or the empty one where it goes.
    const size_t mask = table.size() - 1;
    for (size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;; at = (at + 1) & mask)
        if (table[at].status == 0 || table[at].key == key)
            return &table[at];
}

template <class Rows>
void SelectionRows::addQslStatus(Rows &rows)
{
    StatusSlot *status = qslStatus();
    if (!status) {
        rows.AddText(madeQslStatus());
        return;
    }
    if constexpr (std::is_same_v<Rows, ListRows>) {
        // The list keeps the text once; its cell serves every further row of this read.
        if (status->listCell != 0) {
            rows.AddCellCode(status->listCell);
            return;
        }
        rows.AddText(m_statuses[status->status - 1].text);
        status->listCell = rows.LastCellCode();
    } else {
        rows.AddUtf8(m_statuses[status->status - 1].utf8);
    }
}

QString SelectionRows::madeQslStatus()
{
    // A date is read only for the letters whose text shows it.
    const QString &sent = text(m_qslAb);
    const QString &received = text(m_qslAn);
    const auto dated = [](const QString &letter) {
        return letter == QLatin1String("B") || letter == QLatin1String("D");
    };
    return m_codes.GetQslStatus(sent, received,
                                dated(sent) ? m_row->Value(m_datumQslAb) : DbValue(),
                                dated(received) ? m_row->Value(m_datumQslAn) : DbValue());
}

template <class Rows>
void SelectionRows::addJoined(Rows &rows, int first, int second)
{
    QUtf8StringView one, two;
    if (!storedText(first, one) || !storedText(second, two)) {
        rows.AddText(joined(m_joined, text(first), text(second)));
        return;
    }
    // Two stored texts are joined as the engine gives them: a blank is one byte there too.
    m_joinedBytes.resize(0);
    m_joinedBytes.append(one.data(), one.size()).append(' ').append(two.data(), two.size());
    qsizetype begin = 0;
    qsizetype end = m_joinedBytes.size();
    while (begin < end && m_joinedBytes[begin] == ' ')
        ++begin;
    while (end > begin && m_joinedBytes[end - 1] == ' ')
        --end;
    rows.AddUtf8(QUtf8StringView(m_joinedBytes.constData() + begin, end - begin));
}
