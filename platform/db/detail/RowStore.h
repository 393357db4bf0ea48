#pragma once
#include "platform/core/LargePages.h"
#include "platform/db/detail/Connection.h"

#include <memory>
#include <vector>

namespace dbdetail {

// The rows of a recordset, read in one go. Each row is packed into a few bytes per field in
// large memory blocks (texts as SQLite's UTF-8, numbers as they are) and becomes DbValues only
// when a field is read, so reading a large result stays close to the cost of stepping the
// statement.
class RowStore {
public:
    explicit RowStore(int columns = 0) : m_columns(columns) {}
    // Empties the store for rows of `columns` columns; the memory it holds is kept for them.
    void reset(int columns);

    int columns() const { return m_columns; }
    long rows() const { return m_rowCount; }
    // The memory its rows take, roughly.
    size_t usedBytes() const;

    // Appends the current row of a statement (`columns` result columns from `first` on).
    void append(sqlite3_stmt *stmt, int first = 0);
    // Appends a row of values.
    void append(const std::vector<DbValue> &values);
    // Replaces a row by new values, or by the current row of a statement.
    void replace(long row, const std::vector<DbValue> &values);
    void replace(long row, sqlite3_stmt *stmt);

    DbValue value(long row, int column, ColKind kind) const;
    qint64 integer(long row, int column) const;

private:
    enum : quint8 { CNull, CInt, CDouble, CShortText, CLongText, CInt32 };
    // Room for `bytes` more bytes of the current row.
    char *reserve(size_t bytes)
    {
        return m_current >= 0 && m_used + bytes <= m_blockSize ? block() + m_used : grow(bytes);
    }
    char *block() const { return m_blocks[size_t(m_current)].data.get(); }
    // Where a row begins.
    const char *&rowAt(long row) const
    {
        return m_rowChunks[size_t(row) >> kRowChunkBits][size_t(row) & kRowChunkMask];
    }
    void pushRow()
    {
        if (size_t(m_rowCount) >> kRowChunkBits == m_rowChunks.size())
            m_rowChunks.emplace_back(new const char *[size_t(1) << kRowChunkBits]);
        rowAt(m_rowCount++) = block() + m_rowStart;
    }
    char *grow(size_t bytes);
    void putText(const char *text, size_t bytes);
    void putNull();
    // A tag and the eight bytes of a number as they lie in memory.
    template <typename Number>
    void putNumber(quint8 tag, Number value);
    // An integer, in four bytes where it fits (ids, counters, flags).
    void putInteger(qint64 value);
    static qint64 readInteger(const char *p);
    const char *cell(long row, int column) const;
    void beginRow();
    void encodeValues(const std::vector<DbValue> &values);
    void encodeStatement(sqlite3_stmt *stmt, int first);

    int m_columns;
    struct Memory {
        LargeBlock data;   // left uninitialised on purpose
        size_t size = 0;
    };
    std::vector<Memory> m_blocks;           // the rows' bytes; those after m_current are spare
    long m_current = -1;                    // the block being written
    size_t m_blockSize = 0;                 // of the block being written
    size_t m_filledBlocks = 0;              // bytes of the blocks before it
    size_t m_used = 0;                      // bytes used in it
    size_t m_rowStart = 0;                  // where the row being written begins in it
    // Where each row begins, in chunks that never move, so a large result is not copied
    // while it grows.
    static constexpr int kRowChunkBits = 14;
    static constexpr size_t kRowChunkMask = (size_t(1) << kRowChunkBits) - 1;
    std::vector<std::unique_ptr<const char *[]>> m_rowChunks;
    long m_rowCount = 0;
    // Where the last field read lies, so reading a row's fields in order walks it only once.
    mutable long m_cursorRow = -1;
    mutable int m_cursorColumn = 0;
    mutable const char *m_cursor = nullptr;
};

}
