#pragma once
// Pools for the small fixed-size nodes of lists and hash tables, which are
// made and dropped by the million.  Blocks are handed out zeroed and aligned
// for any type; a block is given back with the size it was taken with.
#include <cstddef>

// Largest block the pools serve; a larger one is its own allocation, taken
// and given back through the same two calls.
constexpr size_t kNodePoolMax = 512;

void* nodepool_take(size_t bytes);
void nodepool_give(void* block, size_t bytes);

// For tests: whether blocks come from pools at all (not under
// AddressSanitizer), and the slabs the pool of that size holds.
bool nodepool_pooling();
size_t nodepool_slabs(size_t bytes);
