#include "RawReport.h"

#include "awards/ReportRowOrder.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// The text of a result column as the report shows it.
std::string_view CellText(sqlite3_stmt *stmt, int column, RawCell kind, char *scratch)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (!text)
        return {};
    return Shown({text, size_t(bytes)}, kind, scratch);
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

void AppendHtml(std::string &line, std::string_view text)
{
    line += "<TD><FONT Size=2 Face=\"Courier New\"> ";
    for (const char c : text) {
        switch (c) {
        case '<': line += "&lt;"; break;
        case '>': line += "&gt;"; break;
        case '&': line += "&amp;"; break;
        case '"': line += "&quot;"; break;
        default: line += c;
        }
    }
    line += "</FONT></TD>";
}

// The lines of a report into one file, in blocks of 64 KB.
class RawLines {
public:
    RawLines(const QString &file, const std::vector<RawColumn> &columns, RawForm form)
        : m_out(std::fopen(file.toUtf8().constData(), "wb")), m_columns(columns), m_form(form)
    {
        m_buffer.reserve(1 << 17);
    }
    ~RawLines()
    {
        if (m_out) {
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
            std::fclose(m_out);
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
            case RawForm::Html: AppendHtml(m_buffer, text); break;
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
    std::FILE *m_out;
    const std::vector<RawColumn> &m_columns;
    RawForm m_form;
    std::string m_buffer;
    char m_scratch[16];
};

struct Prepared {
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    Prepared(const QString &pathDB, const char *sql)
    {
        sqlite3_open_v2(pathDB.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Prepared()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

} // namespace

long RawReport(const QString &pathDB, const char *sql, const std::vector<RawColumn> &columns,
               RawForm form, const QString &file)
{
    Prepared query(pathDB, sql);
    RawLines lines(file, columns, form);
    long count = 0;
    if (!lines.IsOpen() || !query.stmt)
        return 0;
    while (sqlite3_step(query.stmt) == SQLITE_ROW) {
        lines.Write([&](int column, RawCell kind, char *scratch) {
            return CellText(query.stmt, column, kind, scratch);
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
    // Every kept row's cells one after the other, each as its length and its bytes; the rows
    // are put in order in memory as the reports put theirs (ReportRowOrder), each named by
    // where its cells begin.
    std::string cells;
    ReportRowOrder order;
    std::string block;
    std::string key;
    const int count = int(columns.size());
    while (sqlite3_step(query.stmt) == SQLITE_ROW) {
        block.clear();
        key.clear();
        if (!place(query.stmt, block, key))
            continue;
        order.Add(block, key, DbBookmark(cells.size()));
        for (int c = 0; c < count; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(query.stmt, c));
            const uint32_t bytes = uint32_t(sqlite3_column_bytes(query.stmt, c));
            cells.append(reinterpret_cast<const char *>(&bytes), sizeof bytes);
            cells.append(text ? text : "", bytes);
        }
    }
    long written = 0;
    for (const ReportRowOrder::Block &rows : order.Blocks()) {
        for (const DbBookmark row : rows.rows) {
            const char *next = cells.data() + row;
            lines.Write([&](int, RawCell kind, char *scratch) {
                uint32_t bytes;
                std::memcpy(&bytes, next, sizeof bytes);
                const std::string_view text(next + sizeof bytes, bytes);
                next += sizeof bytes + bytes;
                return Shown(text, kind, scratch);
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
