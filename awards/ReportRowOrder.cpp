#include "awards/ReportRowOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {
constexpr size_t kKeyPiece = LargePages::kLargeBlock;
}

void ReportRowOrder::Add(std::string_view block, std::string_view key, DbBookmark row)
{
    auto it = m_blockOf.find(block);
    if (it == m_blockOf.end()) {
        it = m_blockOf.emplace(std::string(block), quint32(m_names.size())).first;
        m_names.emplace_back(block);
    }
    if (key.size() > m_keysFree) {
        m_keysFree = std::max(kKeyPiece, key.size());
        m_keys.push_back(MakeLargeBlock(m_keysFree));
        m_keysNext = m_keys.back().get();
    }
    std::memcpy(m_keysNext, key.data(), key.size());
    m_entries.push_back({m_keysNext, row, quint32(key.size()), it->second, {0, 0}});
    m_keysNext += key.size();
    m_keysFree -= key.size();
}

void ReportRowOrder::Sort(Entry *begin, Entry *end)
{
    if (begin == end)
        return;
    // The keys of a block mostly begin alike (the same zone, the same year): the sixteen
    // bytes after what all have in common decide most comparisons as two numbers, with zero
    // bytes after the end of a key (the rest of the key decides where they tie).
    size_t common = begin->length;
    for (const Entry *entry = begin; entry != end; ++entry) {
        const size_t most = std::min<size_t>(common, entry->length);
        size_t same = 0;
        while (same < most && begin->key[same] == entry->key[same])
            ++same;
        common = same;
    }
    for (Entry *entry = begin; entry != end; ++entry)
        for (size_t i = common; i < common + 16; ++i) {
            quint64 &head = entry->head[(i - common) / 8];
            head = (head << 8) | (i < entry->length ? quint8(entry->key[i]) : 0);
        }
    const size_t rest = common + 16;
    const auto compare = [rest](const Entry &a, const Entry &b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0] ? -1 : 1;
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1] ? -1 : 1;
        if (a.length > rest && b.length > rest) {
            if (const int order = std::memcmp(a.key + rest, b.key + rest,
                                              std::min(a.length, b.length) - rest))
                return order;
        }
        return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
    };
    // Rows read in the order of their keys already need no sort. Otherwise equal keys are
    // told apart by the order the rows were read in, which `block` holds from here on.
    if (std::is_sorted(begin, end,
                       [&compare](const Entry &a, const Entry &b) { return compare(a, b) < 0; }))
        return;
    for (Entry *entry = begin; entry != end; ++entry)
        entry->block = quint32(entry - begin);
    std::sort(begin, end, [&compare](const Entry &a, const Entry &b) {
        const int order = compare(a, b);
        return order < 0 || (order == 0 && a.block < b.block);
    });
}

std::vector<ReportRowOrder::Block> ReportRowOrder::Blocks()
{
    // The entries block by block, each block's in the order they were added.
    std::vector<size_t> start(m_names.size() + 1, 0);
    for (const Entry &entry : m_entries)
        ++start[entry.block + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    LargeVector<Entry> byBlock(m_entries.size());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const Entry &entry : m_entries)
            byBlock[next[entry.block]++] = entry;
    }
    LargeVector<Entry>().swap(m_entries);

    std::vector<quint32> order(m_names.size());
    std::iota(order.begin(), order.end(), quint32(0));
    std::sort(order.begin(), order.end(),
              [this](quint32 a, quint32 b) { return m_names[a] < m_names[b]; });
    std::vector<Block> blocks;
    blocks.reserve(order.size());
    for (const quint32 index : order) {
        Entry *begin = byBlock.data() + start[index];
        Entry *end = byBlock.data() + start[index + 1];
        Sort(begin, end);
        Block block{std::move(m_names[index]), {}};
        block.rows.reserve(size_t(end - begin));
        for (const Entry *entry = begin; entry != end; ++entry)
            block.rows.push_back(entry->row);
        blocks.push_back(std::move(block));
    }
    m_blockOf.clear();
    m_names.clear();
    m_keys.clear();
    m_keysFree = 0;
    m_keysNext = nullptr;
    return blocks;
}
