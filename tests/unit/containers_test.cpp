// Lists, hash tables and generated names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/hash.h"
#include "driver/label.h"
#include "driver/list.h"
#include "driver/nodepool.h"
#include "driver/ptrmap.h"

namespace {

std::vector<int> contents(const list_t* L) {
    std::vector<int> out;
    for (void* p = list_first(L); p; p = list_next(p)) out.push_back(*static_cast<int*>(p));
    std::vector<int> back;
    for (void* p = list_last(L); p; p = list_prev(p)) back.insert(back.begin(), *static_cast<int*>(p));
    EXPECT_EQ(out, back) << "forward and backward walks disagree";
    EXPECT_EQ(out.size(), L->count);
    return out;
}

int* push_back(list_t* L, int v) {
    int* p = static_cast<int*>(list_append(L));
    *p = v;
    return p;
}

TEST(List, ElementsAreZeroedAndKeptInOrder) {
    list_t* L = list_create(64);
    unsigned char* e = static_cast<unsigned char*>(list_append(L));
    for (int i = 0; i < 64; i++) ASSERT_EQ(e[i], 0);
    list_free(L, nullptr);

    L = list_create(sizeof(int));
    push_back(L, 2);
    push_back(L, 3);
    *static_cast<int*>(list_insert(L)) = 1;
    EXPECT_EQ(contents(L), (std::vector<int>{1, 2, 3}));
    list_pop(L);
    EXPECT_EQ(contents(L), (std::vector<int>{2, 3}));
    list_free(L, nullptr);
}

TEST(List, InjectPlacesAfterItemOrRefusesStrangers) {
    list_t* L = list_create(sizeof(int));
    list_t* other = list_create(sizeof(int));
    int* a = push_back(L, 1);
    int* c = push_back(L, 3);
    *static_cast<int*>(list_inject(L, a)) = 2;
    *static_cast<int*>(list_inject(L, c)) = 4;        // after the last: appended
    *static_cast<int*>(list_inject(L, nullptr)) = 0;  // null: at the front
    EXPECT_EQ(contents(L), (std::vector<int>{0, 1, 2, 3, 4}));
    int* stranger = push_back(other, 9);
    EXPECT_EQ(list_inject(L, stranger), nullptr);
    EXPECT_EQ(L->count, 5u);
    list_free(L, nullptr);
    list_free(other, nullptr);
}

TEST(List, DeleteAndRemoveKeepEnds) {
    list_t* L = list_create(sizeof(int));
    int* a = push_back(L, 1);
    int* b = push_back(L, 2);
    int* c = push_back(L, 3);
    list_delete(L, c);
    EXPECT_EQ(list_last(L), b);
    EXPECT_EQ(contents(L), (std::vector<int>{1, 2}));
    list_remove(L, a);
    EXPECT_EQ(list_first(L), b);
    list_remove(L, b);
    EXPECT_EQ(list_first(L), nullptr);
    EXPECT_EQ(list_last(L), nullptr);
    EXPECT_EQ(L->count, 0u);
    list_delete(L, nullptr);  // not in the list: nothing happens
    list_pop(L);              // empty stays empty
    EXPECT_EQ(L->count, 0u);
    list_free(L, nullptr);
}

std::vector<int> freed;
void record_free(void* p) { freed.push_back(*static_cast<int*>(p)); }
int compare_int(const void* element, const void* key) {
    return *static_cast<const int*>(element) - *static_cast<const int*>(key);
}

TEST(List, FindAndClearCallBackFromTheFront) {
    list_t* L = list_create(sizeof(int));
    for (int v : {5, 6, 7}) push_back(L, v);
    int key = 6;
    EXPECT_EQ(*static_cast<int*>(list_find(L, &key, compare_int)), 6);
    key = 8;
    EXPECT_EQ(list_find(L, &key, compare_int), nullptr);
    freed.clear();
    list_clear(L, record_free);
    EXPECT_EQ(freed, (std::vector<int>{5, 6, 7}));
    push_back(L, 1);  // still usable after clearing
    EXPECT_EQ(contents(L), (std::vector<int>{1}));
    list_free(L, record_free);
}

struct entry_t {
    unsigned key;
    int value;
};

TEST(Hash, SameKeyTwiceKeepsBothAndFindsNewest) {
    htable_t* t = hash_create(sizeof(entry_t), sizeof(unsigned), 4);
    entry_t e1{42, 1}, e2{42, 2}, e3{7, 3};
    hash_add(t, &e1);
    hash_add(t, &e2);
    hash_add(t, &e3);
    EXPECT_EQ(t->count, 3u);
    EXPECT_EQ(static_cast<entry_t*>(hash_find(t, &e1))->value, 2);
    EXPECT_EQ(hash_delete(t, &e1, nullptr), 0);
    EXPECT_EQ(static_cast<entry_t*>(hash_find(t, &e1))->value, 1);
    entry_t missing{99, 0};
    EXPECT_EQ(hash_find(t, &missing), nullptr);
    EXPECT_EQ(hash_delete(t, &missing, nullptr), -1);
    freed.clear();
    hash_free(t, record_free);
    EXPECT_EQ(freed.size(), 2u);
}

TEST(Hash, AGrowingTableStillFindsEveryElementAndTheNewestOfAKey) {
    // Four buckets and thousands of elements: the table grows several times.
    htable_t* t = hash_create(sizeof(entry_t), sizeof(unsigned), 4);
    for (unsigned k = 0; k < 5000; ++k) {
        entry_t e{k, static_cast<int>(k)};
        ASSERT_NE(hash_add(t, &e), nullptr);
        if (k % 3 == 0) {  // a second element of the same key, added later
            entry_t again{k, -static_cast<int>(k) - 1};
            ASSERT_NE(hash_add(t, &again), nullptr);
        }
    }
    EXPECT_EQ(t->count, 5000u + 1667u);
    for (unsigned k = 0; k < 5000; ++k) {
        entry_t probe{k, 0};
        auto* found = static_cast<entry_t*>(hash_find(t, &probe));
        ASSERT_NE(found, nullptr) << k;
        EXPECT_EQ(found->value, k % 3 == 0 ? -static_cast<int>(k) - 1 : static_cast<int>(k)) << k;
        if (k % 3 == 0) {  // deleting the newest uncovers the older one
            ASSERT_EQ(hash_delete(t, &probe, nullptr), 0);
            EXPECT_EQ(static_cast<entry_t*>(hash_find(t, &probe))->value, static_cast<int>(k));
        }
    }
    entry_t missing{5000, 0};
    EXPECT_EQ(hash_find(t, &missing), nullptr);
    freed.clear();
    hash_free(t, record_free);
    EXPECT_EQ(freed.size(), 5000u);
}

TEST(Hash, ASmallTableTakesFewBucketsWhateverItAskedFor) {
    // Thousands of block scopes stay for the run with an element or two each:
    // 512 buckets apiece were most of a large module's memory.
    htable_t* t = hash_create(sizeof(entry_t), sizeof(unsigned), 512);
    entry_t e{3, 3};
    hash_add(t, &e);
    EXPECT_LE(t->bcount_, 8u);
    for (unsigned k = 10; k < 1010; ++k) {
        entry_t more{k, 0};
        hash_add(t, &more);
    }
    EXPECT_GE(t->bcount_, 1001u / 2);  // grown: chains stay short
    EXPECT_EQ(static_cast<entry_t*>(hash_find(t, &e))->value, 3);
    hash_free(t, nullptr);
}

TEST(Hash, AnEmptyTableFindsAndDeletesNothing) {
    htable_t* t = hash_create(sizeof(entry_t), sizeof(unsigned), 512);
    entry_t probe{1, 0};
    EXPECT_EQ(hash_find(t, &probe), nullptr);
    EXPECT_EQ(hash_delete(t, &probe, nullptr), -1);
    EXPECT_EQ(t->count, 0u);
    hash_free(t, record_free);
}

int compare_names(const void* key, const void* element, unsigned keysize) {
    return strncmp(static_cast<const char*>(key), static_cast<const char*>(element), keysize);
}
unsigned hash_name(const void* key, unsigned) { return hash_string_pjw(static_cast<const char*>(key)); }

TEST(Hash, CustomCompareAndHash) {
    struct named_t {
        char name[16];
        int v;
    };
    htable_t* t = hash_create(sizeof(named_t), 16, 128);
    hash_set_compare(t, compare_names);
    hash_set_hash(t, hash_name);
    named_t a{"alpha", 1}, b{"beta", 2};
    hash_add(t, &a);
    hash_add(t, &b);
    named_t probe{"beta", 0};
    EXPECT_EQ(static_cast<named_t*>(hash_find(t, &probe))->v, 2);
    hash_free(t, nullptr);
}

unsigned same_hash(const void*, unsigned) { return 7; }

TEST(Hash, KeysOfOneHashAreStillToldApartAndAChangedHashStillFindsAll) {
    struct named_t {
        char name[16];
        int v;
    };
    htable_t* t = hash_create(sizeof(named_t), 16, 8);
    hash_set_compare(t, compare_names);
    hash_set_hash(t, same_hash);  // every element in one chain, with one hash
    const char* const names[] = {"a", "b", "c", "dd", "ee", "ff", "g", "h", "i", "j",
                                 "k", "l", "m", "n",  "o",  "p",  "q", "r", "s", "t"};
    int v = 0;
    for (const char* n : names) {
        named_t e{};
        strcpy(e.name, n);
        e.v = v++;
        ASSERT_NE(hash_add(t, &e), nullptr);
    }
    // The table grew (twenty elements, eight buckets) with every hash alike.
    for (int round = 0; round < 2; ++round) {
        v = 0;
        for (const char* n : names) {
            named_t probe{};
            strcpy(probe.name, n);
            auto* found = static_cast<named_t*>(hash_find(t, &probe));
            ASSERT_NE(found, nullptr) << n << " round " << round;
            EXPECT_EQ(found->v, v++) << n;
        }
        named_t missing{"zz", 0};
        EXPECT_EQ(hash_find(t, &missing), nullptr);
        // A new hash after the elements are in: each is found by it.
        hash_set_hash(t, hash_name);
    }
    named_t gone{"dd", 0};
    EXPECT_EQ(hash_delete(t, &gone, nullptr), 0);
    EXPECT_EQ(hash_find(t, &gone), nullptr);
    named_t kept{"ee", 0};
    EXPECT_EQ(static_cast<named_t*>(hash_find(t, &kept))->v, 4);
    hash_free(t, nullptr);
}

// The address tables against the standard containers through a long run of
// insertions and erasures: erasing moves entries back along their probe
// run, and any entry it strands is found missing here.
TEST(PtrTable, AMapAgreesWithUnorderedMapThroughChurn) {
    // A small table, where probe runs often wrap round its end, and a large
    // one; twice as many insertions as erasures keep both nearly half full.
    for (size_t count : {31u, 3000u}) {
        SCOPED_TRACE(count);
        std::vector<int> objects(count);
        std::mt19937 rng(12345);
        ptr_map_t<uint32_t> map;
        std::unordered_map<const void*, uint32_t> ref;
        for (int step = 0; step < 60000; ++step) {
            const void* key = &objects[rng() % objects.size()];
            const unsigned op = rng() % 4;
            if (op <= 1) {
                const uint32_t value = rng();
                map[key] = value;
                ref[key] = value;
            } else if (op == 2) {
                EXPECT_EQ(map.erase(key), ref.erase(key) == 1);
            } else {
                const uint32_t* found = map.find(key);
                auto it = ref.find(key);
                ASSERT_EQ(found != nullptr, it != ref.end()) << step;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
            ASSERT_EQ(map.size(), ref.size());
        }
        for (const int& o : objects) {
            const uint32_t* found = map.find(&o);
            auto it = ref.find(&o);
            ASSERT_EQ(found != nullptr, it != ref.end());
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        size_t seen = 0;
        map.forEach([&](const void* key, uint32_t value) {
            ++seen;
            EXPECT_EQ(ref.at(key), value);
        });
        EXPECT_EQ(seen, ref.size());
        map.release();
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(map.find(&objects[0]), nullptr);
        EXPECT_FALSE(map.erase(&objects[0]));
    }
}

TEST(PtrTable, ASetInsertsEachAddressOnceAndNeverHoldsNull) {
    std::vector<char> objects(1000);
    ptr_set_t set;
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.erase(nullptr));
    for (char& o : objects) EXPECT_TRUE(set.insert(&o));
    for (char& o : objects) EXPECT_FALSE(set.insert(&o));
    EXPECT_EQ(set.size(), objects.size());
    EXPECT_FALSE(set.contains(nullptr));
    // Every other one out, then the rest, in reverse.
    for (size_t i = 0; i < objects.size(); i += 2) EXPECT_TRUE(set.erase(&objects[i]));
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(set.contains(&objects[i]), i % 2 == 1) << i;
    std::unordered_set<const void*> left;
    set.forEach([&](const void* key) { EXPECT_TRUE(left.insert(key).second); });
    EXPECT_EQ(left.size(), objects.size() / 2);
    for (size_t i = objects.size(); i-- > 0;) EXPECT_EQ(set.erase(&objects[i]), i % 2 == 1);
    EXPECT_TRUE(set.empty());
}

// The optimisers' use: insert keeps a key's first value, set replaces it,
// and a table cleared for the next function starts empty whatever it held.
TEST(PtrTable, InsertKeepsSetReplacesAndClearEmpties) {
    std::vector<char> objects(300);
    ptr_map_t<int> map;
    for (int round = 0; round < 3; ++round) {
        map.clear(round == 1 ? objects.size() : 0);
        EXPECT_TRUE(map.empty());
        for (char& o : objects) EXPECT_FALSE(map.contains(&o)) << round;
        for (size_t i = 0; i < objects.size(); ++i) EXPECT_TRUE(map.insert(&objects[i], static_cast<int>(i)));
        EXPECT_FALSE(map.insert(&objects[7], -1));
        EXPECT_EQ(*map.find(&objects[7]), 7);
        map.set(&objects[7], -1);
        EXPECT_EQ(*map.find(&objects[7]), -1);
        map.set(&objects[0], 99);  // already there: replaced, not added
        EXPECT_EQ(map.size(), objects.size());
        EXPECT_EQ(*map.find(&objects[299]), 299);
    }
}

TEST(Hash, PjwValues) {
    // Worked by hand: "ab" = (0x61 << 4) + 0x62; long inputs fold the top nibble back in.
    EXPECT_EQ(hash_string_pjw(""), 0u);
    EXPECT_EQ(hash_string_pjw("ab"), 0x672u);
    EXPECT_EQ(hashpjw("ab", 2), 0x672u);
    unsigned h = 0;
    for (char c : std::string("a_rather_long_identifier_name")) {
        h = (h << 4) + static_cast<unsigned char>(c);
        unsigned g = h & 0xF0000000u;
        if (g) h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
    }
    EXPECT_EQ(hash_string_pjw("a_rather_long_identifier_name"), h);
    EXPECT_EQ(h & 0xF0000000u, 0u);
}

// Fills a block with a pattern of its own, to find out later whether any
// other block was carved over it.
void fill(unsigned char* b, size_t n, unsigned tag) {
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((tag * 31u + i) % 251u + 1u);
}
bool intact(const unsigned char* b, size_t n, unsigned tag) {
    for (size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>((tag * 31u + i) % 251u + 1u)) return false;
    return true;
}

TEST(NodePool, BlocksNeverOverlapComeZeroedAndTheirSlabsGoWhenAllAreBack) {
    // Sizes that no list or table of this program uses, and many blocks of
    // each: several slabs, reuse of dropped blocks, and odd sizes rounded up.
    const size_t sizes[] = {17, 392, 400, 500};
    for (size_t n : sizes) ASSERT_EQ(nodepool_slabs(n), 0u) << n;
    struct block_t {
        unsigned char* p;
        size_t n;
        unsigned tag;
    };
    std::vector<block_t> blocks;
    unsigned tag = 0;
    auto take_all = [&] {
        for (size_t n : sizes)
            for (int i = 0; i < 300; ++i) {
                auto* p = static_cast<unsigned char*>(nodepool_take(n));
                ASSERT_NE(p, nullptr);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
                for (size_t k = 0; k < n; ++k) ASSERT_EQ(p[k], 0) << "size " << n << " byte " << k;
                fill(p, n, ++tag);
                blocks.push_back({p, n, tag});
            }
    };
    take_all();
    // Every other block back, then as many again: the new ones come zeroed
    // and nothing still held is touched.
    std::vector<block_t> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2)
            nodepool_give(blocks[i].p, blocks[i].n);
        else
            kept.push_back(blocks[i]);
    }
    blocks = kept;
    take_all();
    for (const block_t& b : blocks) EXPECT_TRUE(intact(b.p, b.n, b.tag)) << "size " << b.n;
    if (nodepool_pooling()) {
        for (size_t n : sizes) EXPECT_GT(nodepool_slabs(n), 1u) << n;
    }
    for (const block_t& b : blocks) nodepool_give(b.p, b.n);
    for (size_t n : sizes) EXPECT_EQ(nodepool_slabs(n), 0u) << n;
}

TEST(NodePool, ADroppedBlockIsTakenAgainBeforeNewMemory) {
    if (!nodepool_pooling()) GTEST_SKIP() << "every block is its own allocation under the address checker";
    void* held = nodepool_take(384);
    void* dropped = nodepool_take(384);
    nodepool_give(dropped, 384);
    EXPECT_EQ(nodepool_take(384), dropped);
    EXPECT_EQ(nodepool_slabs(384), 1u);
    nodepool_give(dropped, 384);
    nodepool_give(held, 384);
    EXPECT_EQ(nodepool_slabs(384), 0u);
}

// A block larger than any pool is its own allocation, zeroed like the rest,
// and the same two calls take and give it back (the leak checker sees it).
TEST(NodePool, ABlockBeyondThePoolsIsItsOwnAllocation) {
    const size_t big = kNodePoolMax + 100;
    auto* p = static_cast<unsigned char*>(nodepool_take(big));
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < big; ++i) ASSERT_EQ(p[i], 0) << i;
    memset(p, 0xA5, big);
    EXPECT_EQ(nodepool_slabs(big), 0u);
    nodepool_give(p, big);
}

TEST(Names, EachKindCountsFromZeroIndependently) {
    struct {
        char* (*make)();
        const char* first;
        const char* second;
    } cases[] = {
        {newtempparamname, "##param_0", "##param_1"},
        {newtempstructtag, "##tag_0", "##tag_1"},
        {newtempenumtag, "##enum_0", "##enum_1"},
        {newtempstringname, "##string_0", "##string_1"},
    };
    for (auto& c : cases) {
        char* a = c.make();
        char* b = c.make();
        EXPECT_STREQ(a, c.first);
        EXPECT_STREQ(b, c.second);
        free(a);
        free(b);
    }
}

}  // namespace
