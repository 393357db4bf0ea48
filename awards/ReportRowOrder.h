#pragma once
#include "platform/db/Recordset.h"

#include <QtGlobal>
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
        DbBookmark row;
        quint32 key;    // where its key begins in m_keys
        quint32 length;
        quint64 head;   // while sorting: the bytes of the key that tell it apart first
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_blockOf;
    std::vector<std::string> m_names;
    std::vector<std::vector<Entry>> m_entries;
    std::string m_keys;
};
