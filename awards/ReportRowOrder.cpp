#include "awards/ReportRowOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

void ReportRowOrder::Add(std::string_view block, std::string_view key, DbBookmark row)
{
    auto it = m_blockOf.find(block);
    if (it == m_blockOf.end()) {
        it = m_blockOf.emplace(std::string(block), m_names.size()).first;
        m_names.emplace_back(block);
        m_entries.emplace_back();
    }
    m_entries[it->second].push_back({row, quint32(m_keys.size()), quint32(key.size()), 0});
    m_keys.append(key);
}

std::vector<ReportRowOrder::Block> ReportRowOrder::Blocks()
{
    const char *keys = m_keys.data();
    std::vector<size_t> order(m_names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return m_names[a] < m_names[b]; });
    std::vector<Block> blocks;
    blocks.reserve(order.size());
    for (const size_t index : order) {
        std::vector<Entry> &entries = m_entries[index];
        // The keys of a block mostly begin alike (the same zone, the same year): the eight
        // bytes after what all have in common decide most comparisons as one number, with
        // zero bytes after the end of a key (the rest of the key decides where they tie).
        size_t common = entries.empty() ? 0 : entries.front().length;
        for (const Entry &entry : entries) {
            const char *first = keys + entries.front().key;
            const char *key = keys + entry.key;
            size_t same = 0;
            const size_t most = std::min<size_t>(common, entry.length);
            while (same < most && first[same] == key[same])
                ++same;
            common = same;
        }
        for (Entry &entry : entries) {
            entry.head = 0;
            for (size_t i = common; i < common + 8; ++i)
                entry.head = (entry.head << 8) | (i < entry.length ? quint8(keys[entry.key + i]) : 0);
        }
        const size_t rest = common + 8;
        const auto less = [keys, rest](const Entry &a, const Entry &b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (a.length <= rest || b.length <= rest)
                return a.length < b.length;
            const int order = std::memcmp(keys + a.key + rest, keys + b.key + rest,
                                          std::min(a.length, b.length) - rest);
            return order < 0 || (order == 0 && a.length < b.length);
        };
        // Rows read in the order of their keys already need no sort.
        if (!std::is_sorted(entries.begin(), entries.end(), less))
            std::stable_sort(entries.begin(), entries.end(), less);
        Block block{std::move(m_names[index]), {}};
        block.rows.reserve(entries.size());
        for (const Entry &entry : entries)
            block.rows.push_back(entry.row);
        std::vector<Entry>().swap(entries);
        blocks.push_back(std::move(block));
    }
    m_blockOf.clear();
    m_names.clear();
    m_entries.clear();
    m_keys.clear();
    return blocks;
}
