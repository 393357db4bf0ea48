#include "RawReport.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The cell's text as the report shows it: a date turned round, a time without its seconds.
std::string_view CellText(sqlite3_stmt *stmt, int column, RawCell kind, char *scratch)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (!text)
        return {};
    if (kind == RawCell::Date && bytes >= 10) {
        const char day[10] = {text[8], text[9], '.', text[5], text[6], '.',
                              text[0], text[1], text[2], text[3]};
        std::memcpy(scratch, day, 10);
        return {scratch, 10};
    }
    if (kind == RawCell::Time && bytes >= 5)
        return {text, 5};
    return {text, size_t(bytes)};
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

} // namespace

long RawReport(const QString &pathDB, const char *sql, const std::vector<RawColumn> &columns,
               RawForm form, const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(pathDB.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    std::FILE *out = std::fopen(file.toUtf8().constData(), "wb");
    long lines = 0;
    if (out && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        std::string buffer;
        buffer.reserve(1 << 17);
        char scratch[16];
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (form == RawForm::Html)
                buffer += "<TR>";
            for (size_t c = 0; c < columns.size(); ++c) {
                const std::string_view text = CellText(stmt, int(c), columns[c].kind, scratch);
                switch (form) {
                case RawForm::Text: AppendFitted(buffer, text, columns[c].width); break;
                case RawForm::Csv: AppendCsv(buffer, text); break;
                case RawForm::Html: AppendHtml(buffer, text); break;
                }
            }
            if (form == RawForm::Text)
                while (!buffer.empty() && buffer.back() == ' ')
                    buffer.pop_back();
            buffer += form == RawForm::Html ? "</TR>\r\n" : "\r\n";
            ++lines;
            if (buffer.size() >= (1 << 16)) {
                std::fwrite(buffer.data(), 1, buffer.size(), out);
                buffer.clear();
            }
        }
        std::fwrite(buffer.data(), 1, buffer.size(), out);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (out)
        std::fclose(out);
    return lines;
}
