#include "driver/nodepool.h"

#include <cstdlib>
#include <cstring>

// One pool per block size, in steps of the strictest alignment.  A pool
// carves its blocks from slabs and keeps dropped ones on a free list for the
// next block of that size; a pool with no block left out (an instruction
// list at the end of its function) gives its slabs back to malloc, so that
// the memory serves whatever comes next.  Besides saving a malloc and a free
// per node, this keeps the long-lived nodes (symbols, their lists) packed
// together, away from the short-lived ones, which leaves the heap less
// fragmented.
//
// Under AddressSanitizer every block is its own allocation, so that the
// checker still sees each node's bounds, its use after release and its leak.
namespace {

constexpr size_t kGrain = alignof(std::max_align_t);
constexpr size_t kPools = kNodePoolMax / kGrain + 1;
// Small slabs fit the holes the heap has anyway; larger ones measured a
// higher peak resident size on large units.
constexpr size_t kSlabBytes = 4 * 1024;

struct free_block_t {
    free_block_t* next;
};

struct slab_t {
    slab_t* next;
};
constexpr size_t kSlabHeader = (sizeof(slab_t) + kGrain - 1) / kGrain * kGrain;
static_assert(kSlabHeader + kNodePoolMax <= kSlabBytes, "a slab holds a block of every pooled size");

struct pool_t {
    free_block_t* free = nullptr;
    slab_t* slabs = nullptr;
    size_t nslabs = 0;
    unsigned char* bump = nullptr;  // the unused end of the newest slab
    size_t left = 0;
    size_t live = 0;  // blocks handed out and not yet given back
};

pool_t pools[kPools];

size_t _rounded(size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

#if !defined(__SANITIZE_ADDRESS__)
void _retire(pool_t& pool) {
    for (slab_t* s = pool.slabs; s;) {
        slab_t* next = s->next;
        free(s);
        s = next;
    }
    pool = pool_t{};
}
#endif

}  // namespace

bool nodepool_pooling() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

size_t nodepool_slabs(size_t bytes) {
    bytes = _rounded(bytes);
    return bytes <= kNodePoolMax ? pools[bytes / kGrain].nslabs : 0;
}

void* nodepool_take(size_t bytes) {
    bytes = _rounded(bytes ? bytes : 1);
#if defined(__SANITIZE_ADDRESS__)
    return calloc(1, bytes);
#else
    if (bytes > kNodePoolMax) return calloc(1, bytes);
    pool_t& pool = pools[bytes / kGrain];
    void* mem;
    if (free_block_t* f = pool.free) {
        pool.free = f->next;
        mem = f;
    } else {
        if (pool.left < bytes) {
            auto* s = static_cast<slab_t*>(malloc(kSlabBytes));
            if (!s) return nullptr;
            s->next = pool.slabs;
            pool.slabs = s;
            pool.nslabs++;
            pool.bump = reinterpret_cast<unsigned char*>(s) + kSlabHeader;
            pool.left = kSlabBytes - kSlabHeader;
        }
        mem = pool.bump;
        pool.bump += bytes;
        pool.left -= bytes;
    }
    pool.live++;
    return memset(mem, 0, bytes);
#endif
}

void nodepool_give(void* block, size_t bytes) {
    if (!block) return;
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
    free(block);
#else
    bytes = _rounded(bytes ? bytes : 1);
    if (bytes > kNodePoolMax) {
        free(block);
        return;
    }
    pool_t& pool = pools[bytes / kGrain];
    if (--pool.live == 0) {
        _retire(pool);
        return;
    }
    auto* f = static_cast<free_block_t*>(block);
    f->next = pool.free;
    pool.free = f;
#endif
}
