#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A set of byte strings for finding repeats among many rows: the keys are copied one after
// the other into large blocks that never move, and the table holds only their hashes and
// places, so a large set costs no allocation per key and little memory to search.
class KeySet {
public:
    explicit KeySet(size_t expected = 0);

    // Adds the key; false when an equal key (same bytes) is in the set already.
    bool Insert(std::string_view key);
    size_t Size() const { return m_count; }

private:
    struct Slot {
        const char *key = nullptr;   // nullptr: the slot is empty
        uint32_t hash = 0;
        uint32_t length = 0;
    };
    const char *Store(std::string_view key);
    void Grow();

    std::vector<Slot> m_slots;   // a power of two, at most half full
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_free = 0;           // bytes left in the last block
    char *m_next = nullptr;      // where the next key goes in it
    size_t m_count = 0;
};
