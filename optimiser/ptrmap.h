#pragma once
// A small map from pointers to values for the optimisers' per-function
// tables: open addressing in one array, at most a quarter full, so a look-up
// is a multiply and usually one probe, even for a key that is not there (the
// common question: is this operand's symbol one of the function's labels?).
// Clearing it keeps its storage for the next collection of the same
// function.  Keys are never null.  set() on a key
// already there replaces its value; insert() keeps the first.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename K, typename V>
class ptr_map_t {
public:
    // Empties the map; room for `expected` keys without growing.
    void clear(size_t expected = 0) {
        size_t cap = 16;
        while (cap < 4 * expected) cap *= 2;
        if (slots_.size() != cap) {
            slots_.assign(cap, slot_t{});
        } else {
            for (slot_t& s : slots_) s.key = nullptr;
        }
        used_ = 0;
    }

    // Gives the memory back (the function is done).
    void release() {
        std::vector<slot_t>().swap(slots_);
        used_ = 0;
    }

    void set(K* key, V value) {
        if (slots_.empty() || 4 * (used_ + 1) > slots_.size()) grow();
        slot_t& s = slots_[probe(key)];
        if (!s.key) {
            s.key = key;
            ++used_;
        }
        s.value = value;
    }

    // Adds `key` unless it is there already (its first value stays);
    // true when it was added.
    bool insert(K* key, V value) {
        if (slots_.empty() || 4 * (used_ + 1) > slots_.size()) grow();
        slot_t& s = slots_[probe(key)];
        if (s.key) return false;
        s.key = key;
        s.value = value;
        ++used_;
        return true;
    }

    // The value of `key`, or null.
    const V* find(const K* key) const {
        if (slots_.empty()) return nullptr;
        const slot_t& s = slots_[probe(key)];
        return s.key ? &s.value : nullptr;
    }

    size_t size() const { return used_; }

    template <typename F>
    void for_each(F f) const {
        for (const slot_t& s : slots_)
            if (s.key) f(s.key, s.value);
    }

private:
    struct slot_t {
        K* key = nullptr;
        V value{};
    };
    std::vector<slot_t> slots_;
    size_t used_ = 0;

    size_t probe(const K* key) const {
        const size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & mask;
        while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
        return i;
    }

    void grow() {
        std::vector<slot_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), slot_t{});
        used_ = 0;
        for (const slot_t& s : old)
            if (s.key) {
                slots_[probe(s.key)] = s;
                ++used_;
            }
    }
};
