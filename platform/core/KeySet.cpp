#include "platform/core/KeySet.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
constexpr size_t kBlockSize = size_t(1) << 20;
}

KeySet::KeySet(size_t expected)
{
    size_t capacity = 16;
    while (capacity < 2 * expected)
        capacity *= 2;
    m_slots.resize(capacity);
}

const char *KeySet::Store(std::string_view key)
{
    if (!m_next || key.size() > m_free) {
        const size_t size = std::max(kBlockSize, key.size());
        m_blocks.emplace_back(new char[size]);   // left uninitialised on purpose
        m_next = m_blocks.back().get();
        m_free = size;
    }
    char *stored = m_next;
    if (!key.empty())
        std::memcpy(stored, key.data(), key.size());
    m_next += key.size();
    m_free -= key.size();
    return stored;
}

bool KeySet::Insert(std::string_view key)
{
    const size_t hash = std::hash<std::string_view>{}(key);
    const auto shortHash = uint32_t(hash >> 32);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (!slot.key) {
            slot = {Store(key), shortHash, uint32_t(key.size())};
            if (2 * ++m_count > m_slots.size())
                Grow();
            return true;
        }
        if (slot.hash == shortHash && slot.length == key.size()
            && std::memcmp(slot.key, key.data(), key.size()) == 0)
            return false;
    }
}

void KeySet::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (!slot.key)
            continue;
        size_t i = std::hash<std::string_view>{}(std::string_view(slot.key, slot.length)) & mask;
        while (m_slots[i].key)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
