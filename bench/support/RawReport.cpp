#include "RawReport.h"

#include "awards/ReportRowOrder.h"
#include "LeanSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A stored text as the report shows it: a date turned round, a time without its seconds.
std::string_view Shown(std::string_view text, RawCell kind, char *scratch)
{
    if (kind == RawCell::Date && text.size() >= 10) {
        const char day[10] = {text[8], text[9], '.', text[5], text[6], '.',
                              text[0], text[1], text[2], text[3]};
        std::memcpy(scratch, day, 10);
        return {scratch, 10};
    }
    if (kind == RawCell::Time && text.size() >= 5)
        return text.substr(0, 5);
    return text;
}

// Appends at most `width` characters of UTF-8 text and fills up with blanks.
void AppendFitted(std::string &line, std::string_view text, int width)
{
    int chars = 0;
    size_t end = 0;
    while (end < text.size()) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (chars == width)
                break;
            ++chars;
        }
        ++end;
    }
    line.append(text.data(), end);
    line.append(size_t(width - chars), ' ');
}

void AppendCsv(std::string &line, std::string_view text)
{
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        line.append(text);
    } else {
        line += '"';
        for (const char c : text) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += ';';
}

// A cell that is not empty is cut or filled up to its width, then escaped; a text without
// markup characters (nearly every one) goes in as it is.
void AppendHtml(std::string &line, std::string_view text, int width, std::string &fitted)
{
    line += "<TD><FONT Size=2 Face=\"Courier New\"> ";
    if (text.find_first_of("<>&\"") == std::string_view::npos) {
        if (!text.empty())
            AppendFitted(line, text, width);
    } else {
        fitted.clear();
        AppendFitted(fitted, text, width);
        for (const char c : fitted) {
            switch (c) {
            case '<': line += "&lt;"; break;
            case '>': line += "&gt;"; break;
            case '&': line += "&amp;"; break;
            case '"': line += "&quot;"; break;
            default: line += c;
            }
        }
    }
    line += "</FONT></TD>";
}

// The lines of a report into one file, in blocks of 64 KB. The file is replaced as the
// program replaces a file the user named: the lines are written beside it, go to disk, and
// the new file then takes the name (and the folder's entry goes to disk).
class RawLines {
public:
    RawLines(const QString &file, const std::vector<RawColumn> &columns, RawForm form)
        : m_target(file.toUtf8().toStdString()), m_beside(m_target + ".raw-new"),
          m_out(std::fopen(m_beside.c_str(), "wb")), m_columns(columns), m_form(form)
    {
        m_buffer.reserve(1 << 17);
    }
    ~RawLines()
    {
        if (!m_out)
            return;
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
        std::fflush(m_out);
        ::fsync(fileno(m_out));
        std::fclose(m_out);
        std::rename(m_beside.c_str(), m_target.c_str());
        const std::string folder = m_target.substr(0, m_target.find_last_of('/') + 1);
        if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
            dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    bool IsOpen() const { return m_out != nullptr; }

    // One line of the cells that `cell` gives column by column.
    template <typename Cell>
    void Write(const Cell &cell)
    {
        if (m_form == RawForm::Html)
            m_buffer += "<TR>";
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const std::string_view text = cell(int(c), m_columns[c].kind, m_scratch);
            switch (m_form) {
            case RawForm::Text: AppendFitted(m_buffer, text, m_columns[c].width); break;
            case RawForm::Csv: AppendCsv(m_buffer, text); break;
            case RawForm::Html: AppendHtml(m_buffer, text, m_columns[c].width, m_fitted); break;
            }
        }
        if (m_form == RawForm::Text)
            while (!m_buffer.empty() && m_buffer.back() == ' ')
                m_buffer.pop_back();
        m_buffer += m_form == RawForm::Html ? "</TR>\r\n" : "\r\n";
        if (m_buffer.size() >= (1 << 16)) {
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
            m_buffer.clear();
        }
    }

private:
    std::string m_target;
    std::string m_beside;
    std::FILE *m_out;
    const std::vector<RawColumn> &m_columns;
    RawForm m_form;
    std::string m_buffer;
    std::string m_fitted;
    char m_scratch[16];
};

struct Prepared {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    Prepared(const QString &pathDB, const char *sql)
    {
        // One thread uses the handle: no locks around each call, as the layer opens its files.
        LeanOpen(pathDB.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Prepared()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

// Large pieces, each of them huge pages where the system gives them, as the layer's rows.
constexpr size_t kPiece = size_t(4) << 20;

} // namespace

struct RawCells::Piece {
    LargeBlock bytes;
};

RawCells::RawCells() = default;
RawCells::~RawCells() = default;

const char *RawCells::Append(sqlite3_stmt *row, int first, int count)
{
    // Each cell's text and length asked once; the longest the row can take is every cell
    // with its long length.
    m_row.resize(size_t(count));
    size_t bytes = 0;
    for (int c = 0; c < count; ++c) {
        m_row[size_t(c)].text = reinterpret_cast<const char *>(sqlite3_column_text(row, first + c));
        m_row[size_t(c)].length = uint32_t(sqlite3_column_bytes(row, first + c));
        bytes += 5 + m_row[size_t(c)].length;
    }
    if (bytes > m_free) {
        m_free = std::max(kPiece, bytes);
        m_pieces.push_back(Piece{MakeLargeBlock(m_free)});
        m_next = m_pieces.back().bytes.get();
    }
    char *const start = m_next;
    char *p = m_next;
    for (int c = 0; c < count; ++c) {
        const char *text = m_row[size_t(c)].text;
        const uint32_t length = m_row[size_t(c)].length;
        if (length < 255) {
            *p++ = char(length);
        } else {
            *p++ = char(255);
            std::memcpy(p, &length, 4);
            p += 4;
        }
        if (length > 0)
            std::memcpy(p, text, length);
        p += length;
    }
    m_free -= size_t(p - start);
    m_next = p;
    return start;
}

std::string_view RawCells::Next(const char *&at)
{
    uint32_t length = uint8_t(*at++);
    if (length == 255) {
        std::memcpy(&length, at, 4);
        at += 4;
    }
    const std::string_view text(at, length);
    at += length;
    return text;
}

struct RawListRows::Data {
    RawCells cells;
    LargeVector<const char *> rowOf;   // per row in the list's order: where its cells begin
    LargeVector<qint64> ids;           // the same rows' ids
};

RawListRows::RawListRows(const QString &pathDB, const char *idSql, const char *rowSql)
    : m_data(std::make_unique<Data>())
{
    Prepared ids(pathDB, idSql);
    if (!ids.stmt)
        return;
    LargeVector<qint64> &order = m_data->ids;
    while (sqlite3_step(ids.stmt) == SQLITE_ROW)
        order.push_back(sqlite3_column_int64(ids.stmt, 0));
    if (order.empty())
        return;
    // Ids lie close together: a row is found through a table over their range (far apart,
    // through a sorted copy).
    const auto [low, high] = std::minmax_element(order.cbegin(), order.cend());
    const qint64 first = *low;
    const bool dense = uint64_t(*high - *low) < 4 * uint64_t(order.size()) + 1024;
    LargeVector<const char *> byId;
    std::vector<std::pair<qint64, const char *>> sorted;
    if (dense)
        byId.assign(size_t(*high - *low) + 1, nullptr);

    Prepared rows(pathDB, rowSql);
    if (!rows.stmt)
        return;
    const int count = sqlite3_column_count(rows.stmt) - 1;
    while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(rows.stmt, 0);
        const char *cells = m_data->cells.Append(rows.stmt, 1, count);
        if (!dense)
            sorted.emplace_back(id, cells);
        else if (id >= first && id - first < qint64(byId.size()))
            byId[size_t(id - first)] = cells;
    }
    std::sort(sorted.begin(), sorted.end());
    m_data->rowOf.reserve(order.size());
    for (const qint64 id : order) {
        const char *cells = nullptr;
        if (dense) {
            cells = byId[size_t(id - first)];
        } else if (const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(),
                                                    std::make_pair(id, (const char *)nullptr));
                   at != sorted.cend() && at->first == id) {
            cells = at->second;
        }
        m_data->rowOf.push_back(cells);
    }
}

RawListRows::~RawListRows() = default;

size_t RawListRows::Size() const { return m_data->rowOf.size(); }

qint64 RawListRows::Id(size_t row) const { return m_data->ids[row]; }

const char *RawListRows::Cells(size_t row) const { return m_data->rowOf[row]; }

long RawReport(const QString &pathDB, const char *idSql, const char *rowSql,
               const std::vector<RawColumn> &columns, RawForm form, const QString &file)
{
    RawListRows rows(pathDB, idSql, rowSql);
    RawLines lines(file, columns, form);
    if (!lines.IsOpen())
        return 0;
    long count = 0;
    for (size_t row = 0; row < rows.Size(); ++row) {
        const char *next = rows.Cells(row);
        if (!next)
            continue;   // gone between the two reads
        lines.Write([&](int, RawCell kind, char *scratch) {
            return Shown(RawCells::Next(next), kind, scratch);
        });
        ++count;
    }
    return count;
}

long RawOrderedReport(const QString &pathDB, const char *sql, const std::vector<RawColumn> &columns,
                      const RawPlace &place, RawForm form, const QString &file)
{
    Prepared query(pathDB, sql);
    RawLines lines(file, columns, form);
    if (!lines.IsOpen() || !query.stmt)
        return 0;
    // Every kept row's cells in memory; the rows are put in order as the reports put theirs
    // (ReportRowOrder), each named by where its cells begin.
    RawCells cells;
    ReportRowOrder order;
    std::string block;
    std::string key;
    const int count = int(columns.size());
    while (sqlite3_step(query.stmt) == SQLITE_ROW) {
        block.clear();
        key.clear();
        if (!place(query.stmt, block, key))
            continue;
        const char *row = cells.Append(query.stmt, 0, count);
        order.Add(block, key, DbBookmark(reinterpret_cast<intptr_t>(row)));
    }
    long written = 0;
    for (const ReportRowOrder::Block &rows : order.Blocks()) {
        for (const DbBookmark row : rows.rows) {
            const char *next = reinterpret_cast<const char *>(intptr_t(row));
            lines.Write([&](int, RawCell kind, char *scratch) {
                return Shown(RawCells::Next(next), kind, scratch);
            });
            ++written;
        }
    }
    return written;
}

void AppendRawOrderKey(std::string &key, sqlite3_stmt *row, int column, bool caseBlind)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        key += '\x01';
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(row, column);
        if (d == 0)
            d = 0;
        uint64_t bits = std::bit_cast<uint64_t>(d);
        bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
        key += '\x02';
        for (int shift = 56; shift >= 0; shift -= 8)
            key += char(uint8_t(bits >> shift));
        return;
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
        AppendRawOrderText(key, {text, size_t(sqlite3_column_bytes(row, column))}, caseBlind);
    }
    }
}

void AppendRawOrderText(std::string &key, std::string_view text, bool caseBlind)
{
    key += '\x03';
    for (const char c : text) {
        if (c == '\0')
            key += {'\0', '\xFF'};
        else
            key += caseBlind && c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
    key += {'\0', '\0'};
}
