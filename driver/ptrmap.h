#pragma once
// Tables keyed by address, in one array with open addressing: for lookups
// made for every instruction or every tree node, where a node per entry (as
// std::unordered_map and std::unordered_set keep) costs a cache miss per
// question, an allocation per insertion and more memory.  No memory until
// the first insertion; at most half full, so that a probe stays short;
// erasing moves the entries after the hole back, so that no marker of a
// removed entry lengthens a chain.  The null address is never a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace ptrmap_detail {
template <typename V>
struct slot_t {
    const void* key = nullptr;
    V value{};
};
template <>
struct slot_t<void> {
    const void* key = nullptr;
};
}  // namespace ptrmap_detail

// V = void: a set of addresses.
template <typename V = void>
class ptr_table_t {
    using slot_t = ptrmap_detail::slot_t<V>;

public:
    bool contains(const void* key) const { return at(key) != npos; }

    // The key's value, or null when it has none.
    template <typename W = V>
    requires(!std::is_void_v<W>) W* find(const void* key) {
        const size_t i = at(key);
        return i == npos ? nullptr : &slots_[i].value;
    }
    template <typename W = V>
    requires(!std::is_void_v<W>) const W* find(const void* key) const {
        const size_t i = at(key);
        return i == npos ? nullptr : &slots_[i].value;
    }
    // The key's value, made value-initialised when the key is new.
    template <typename W = V>
    requires(!std::is_void_v<W>) W& operator[](const void* key) { return slots_[place(key).first].value; }
    // False when the key was there already.
    bool insert(const void* key) { return place(key).second; }
    // A map's insertion: the value of a key already there stays.
    template <typename W = V>
    requires(!std::is_void_v<W>) bool insert(const void* key, W value) {
        const auto [i, added] = place(key);
        if (added) slots_[i].value = value;
        return added;
    }
    // A map's assignment: the value of a key already there is replaced.
    template <typename W = V>
    requires(!std::is_void_v<W>) void set(const void* key, W value) { slots_[place(key).first].value = value; }

    // False when the key was not there.
    bool erase(const void* key) {
        size_t i = at(key);
        if (i == npos) return false;
        // Each later entry of the run moves into the hole unless its home
        // lies cyclically after the hole and up to where it is.
        for (size_t j = (i + 1) & mask(); slots_[j].key != nullptr; j = (j + 1) & mask()) {
            const size_t h = home(slots_[j].key);
            const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = slot_t{};
        --count_;
        return true;
    }

    // Calls f(key) for a set, f(key, value) for a map, in no set order.
    template <typename F>
    void forEach(F f) const {
        for (const slot_t& s : slots_) {
            if (!s.key) continue;
            if constexpr (std::is_void_v<V>)
                f(s.key);
            else
                f(s.key, s.value);
        }
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Empty, with room for `expected` keys; the memory stays when it is
    // already that size, for a table filled again and again.
    void clear(size_t expected = 0) {
        size_t cap = 8;
        while (cap < 2 * (expected + 1)) cap *= 2;
        if (slots_.size() == cap) {
            for (slot_t& s : slots_) s = slot_t{};
        } else {
            slots_.assign(cap, slot_t{});
        }
        count_ = 0;
    }
    // Empty, and gives its memory back.
    void release() {
        std::vector<slot_t>().swap(slots_);
        count_ = 0;
    }

private:
    static constexpr size_t npos = ~size_t{0};
    size_t mask() const { return slots_.size() - 1; }
    size_t home(const void* key) const {
        uint64_t h = reinterpret_cast<uintptr_t>(key);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & mask();
    }
    size_t at(const void* key) const {
        if (slots_.empty() || key == nullptr) return npos;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i].key == key) return i;
            if (slots_[i].key == nullptr) return npos;
        }
    }
    // The key's slot, and whether it was new.
    std::pair<size_t, bool> place(const void* key) {
        if (key == nullptr) std::abort();  // a caller's fault: the null address marks a free slot
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i].key != nullptr; i = (i + 1) & mask())
            if (slots_[i].key == key) return {i, false};
        slots_[i] = slot_t{};
        slots_[i].key = key;
        ++count_;
        return {i, true};
    }
    void grow() {
        std::vector<slot_t> old(slots_.empty() ? 8 : slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const slot_t& s : old) {
            if (!s.key) continue;
            const size_t i = place(s.key).first;
            if constexpr (!std::is_void_v<V>) slots_[i].value = s.value;
        }
    }
    std::vector<slot_t> slots_;
    size_t count_ = 0;
};

template <typename V>
using ptr_map_t = ptr_table_t<V>;
using ptr_set_t = ptr_table_t<void>;
