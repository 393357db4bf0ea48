#pragma once
#include "platform/core/LargePages.h"
#include "platform/db/Recordset.h"

#include <QtGlobal>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of a report in the order the engine's ORDER BY would give them, made in one walk
// over the rows as the engine reads them: each row goes into a block, and the rows of a block
// are ordered by a key (AppendOrderKey), rows of equal keys in the order they were read, as
// the engine's sort keeps them. Sorting bookmarks by short keys in memory costs far less on a
// large logbook than the engine sorting whole rows, or walking an index and reading each row
// from its own page.
class ReportRowOrder {
public:
    // Room for about `rows` rows.
    void Reserve(size_t rows) { m_entries.reserve(rows); }

    // The row `row` of block `block` (blocks are ordered by their names byte by byte, shorter
    // first where one begins the other), ordered within it by `key`.
    void Add(std::string_view block, std::string_view key, DbBookmark row);

    struct Block {
        std::string name;
        std::vector<DbBookmark> rows;
    };
    // The blocks in order, each with its rows in order. Empties the order.
    std::vector<Block> Blocks();

private:
    struct Entry {
        const char *key;
        DbBookmark row;
        quint32 length;
        quint32 block;
        quint64 head[2]; // while sorting: the bytes of the key that tell it apart first
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };
    static void Sort(Entry *begin, Entry *end);

    std::unordered_map<std::string, quint32, NameHash, std::equal_to<>> m_blockOf;
    std::vector<std::string> m_names;
    LargeVector<Entry> m_entries;
    // The keys one after the other in large pieces that never move.
    std::vector<LargeBlock> m_keys;
    size_t m_keysFree = 0;
    char *m_keysNext = nullptr;
};
