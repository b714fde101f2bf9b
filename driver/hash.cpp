#include "driver/hash.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "driver/nodepool.h"

struct hash_node_tag {
    hash_node_tag* next;
    // The element's full hash, in what would be padding before the aligned
    // data: a lookup compares keys only where the hashes agree, and growing
    // the table does not hash every element again.
    unsigned hash;
    alignas(std::max_align_t) unsigned char data[1];
};
static_assert(offsetof(hash_node_tag, data) == alignof(std::max_align_t), "the hash lives in the header's padding");

static const size_t kHeader = offsetof(hash_node_tag, data);
static const unsigned kFirstBuckets = 8;

unsigned hashpjw(const void* item, unsigned size) {
    const unsigned char* p = static_cast<const unsigned char*>(item);
    unsigned h = 0;
    for (unsigned i = 0; i < size; i++) {
        h = (h << 4) + p[i];
        unsigned g = h & 0xF0000000u;
        if (g) h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
    }
    return h;
}

unsigned hash_string_pjw(const char* item) { return hashpjw(item, static_cast<unsigned>(strlen(item))); }

// Nodes come from the node pools.
static size_t _node_bytes(const htable_t* t) { return kHeader + (t->esize ? t->esize : 1); }

static void* _new_node(const htable_t* t) { return nodepool_take(_node_bytes(t)); }

static void _drop_node(const htable_t* t, hash_node_tag* n) { nodepool_give(n, _node_bytes(t)); }

static int _default_compare(const void* key, const void* element, unsigned keysize) {
    return memcmp(key, element, keysize);
}

htable_t* hash_create(unsigned esize, unsigned keysize, unsigned bcount) {
    if (bcount == 0) bcount = 1;  // a table must have somewhere to put things
    htable_t* t = static_cast<htable_t*>(calloc(1, sizeof(htable_t)));
    if (!t) return nullptr;
    // The buckets come with the first element: most tables (a scope per
    // block, kept for the run) stay empty.
    t->esize = esize;
    t->keysize_ = keysize;
    t->bcount_ = bcount;
    t->compare_ = _default_compare;
    t->hash_ = hashpjw;
    return t;
}

void hash_set_compare(htable_t* table, hash_compare_fn cmp) { table->compare_ = cmp; }

static bool _rehash(htable_t* t, unsigned bcount);

void hash_set_hash(htable_t* table, hash_fn hash) {
    table->hash_ = hash;
    // Elements added before keep hashes of the old function: they are made
    // again, and the elements moved to the buckets the new ones choose.
    if (table->buckets_ && table->count != 0) {
        for (unsigned b = 0; b < table->bcount_; b++)
            for (hash_node_tag* n = table->buckets_[b]; n; n = n->next) n->hash = hash(n->data, table->keysize_);
        _rehash(table, table->bcount_);
    }
}

// The bucket counts are powers of two, and a hash such as PJW's keeps most
// of a name's last characters in its low bits: names that end alike
// ("gi12", "gc12") would share chains.  The hash is mixed before it is cut.
static unsigned _spread(unsigned h, unsigned bcount) {
    h ^= h >> 16;
    h *= 0x45D9F3Bu;
    h ^= h >> 16;
    // The counts are powers of two unless a caller asked for another one.
    return (bcount & (bcount - 1)) == 0 ? h & (bcount - 1) : h % bcount;
}

static hash_node_tag** _bucket(const htable_t* t, unsigned hash) { return &t->buckets_[_spread(hash, t->bcount_)]; }

// Spreads the elements over `bcount` buckets.  Elements of one key keep
// their order (newest first), since they all land in one bucket and each
// chain is copied from its head.
static bool _rehash(htable_t* t, unsigned bcount) {
    hash_node_tag** fresh = static_cast<hash_node_tag**>(calloc(bcount, sizeof(hash_node_tag*)));
    if (!fresh) return false;
    hash_node_tag** tails = static_cast<hash_node_tag**>(calloc(bcount, sizeof(hash_node_tag*)));
    if (!tails) {
        free(fresh);
        return false;
    }
    for (unsigned b = 0; b < t->bcount_; b++) {
        hash_node_tag* n = t->buckets_[b];
        while (n) {
            hash_node_tag* next = n->next;
            const unsigned k = _spread(n->hash, bcount);
            n->next = nullptr;
            if (tails[k])
                tails[k]->next = n;
            else
                fresh[k] = n;
            tails[k] = n;
            n = next;
        }
    }
    free(tails);
    free(t->buckets_);
    t->buckets_ = fresh;
    t->bcount_ = bcount;
    return true;
}

void* hash_add(htable_t* t, const void* item) {
    // A table that fills up grows, so that chains stay short however many
    // symbols a module declares; when it cannot, it simply stays as it is.
    if (t->buckets_ && t->count >= 2u * t->bcount_ && t->bcount_ <= 0x3FFFFFFu) _rehash(t, t->bcount_ * 4u);
    if (!t->buckets_) {
        // A few buckets to start with, whatever was asked: most tables (the
        // scope of a block or of a function's parameters) hold a handful of
        // elements and are kept for the run; the rest grow as they fill.
        if (t->bcount_ > kFirstBuckets) t->bcount_ = kFirstBuckets;
        t->buckets_ = static_cast<hash_node_tag**>(calloc(t->bcount_, sizeof(hash_node_tag*)));
        if (!t->buckets_) return nullptr;
    }
    hash_node_tag* n = static_cast<hash_node_tag*>(_new_node(t));
    if (!n) return nullptr;
    memcpy(n->data, item, t->esize);
    n->hash = t->hash_(item, t->keysize_);
    hash_node_tag** b = _bucket(t, n->hash);
    n->next = *b;
    *b = n;
    t->count++;
    return n->data;
}

// Keys that compare equal hash alike, so an element of another hash is
// never the one looked for.
void* hash_find(const htable_t* t, const void* item) {
    if (!t->buckets_ || t->count == 0) return nullptr;
    const unsigned hash = t->hash_(item, t->keysize_);
    for (hash_node_tag* n = *_bucket(t, hash); n; n = n->next)
        if (n->hash == hash && t->compare_(item, n->data, t->keysize_) == 0) return n->data;
    return nullptr;
}

int hash_delete(htable_t* t, const void* item, hash_free_fn free_item_callback) {
    if (!t->buckets_ || t->count == 0) return -1;
    const unsigned hash = t->hash_(item, t->keysize_);
    for (hash_node_tag** link = _bucket(t, hash); *link; link = &(*link)->next) {
        hash_node_tag* n = *link;
        if (n->hash != hash || t->compare_(item, n->data, t->keysize_) != 0) continue;
        if (free_item_callback) free_item_callback(n->data);
        *link = n->next;
        _drop_node(t, n);
        t->count--;
        return 0;
    }
    return -1;
}

int hash_any(const htable_t* t, int (*pred)(const void* element, const void* context), const void* context) {
    if (!t) return 0;
    for (unsigned b = 0; t->buckets_ && b < t->bcount_; b++)
        for (const hash_node_tag* n = t->buckets_[b]; n; n = n->next)
            if (pred(n->data, context)) return 1;
    return 0;
}

void hash_free(htable_t* t, hash_free_fn free_item_callback) {
    if (!t) return;
    for (unsigned b = 0; t->buckets_ && b < t->bcount_; b++) {
        hash_node_tag* n = t->buckets_[b];
        while (n) {
            hash_node_tag* next = n->next;
            if (free_item_callback) free_item_callback(n->data);
            _drop_node(t, n);
            n = next;
        }
    }
    free(t->buckets_);
    free(t);
}
