/*
 * Keeps a doubly linked list whose nodes hold their two links followed by one element, taken
 * zeroed from the node pools. Callers only ever hold element addresses; _node_of steps back by
 * kHeader to reach the links, so every call taking an item needs an element that is still in a
 * list. _link_after and _unlink keep first_, last_ and count in step, and list_clear resets all
 * three after dropping every node.
 */
#include "driver/list.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "driver/nodepool.h"

// A node is its links followed by the element bytes; the element pointer is
// the address just past the header, so it keeps the allocator's alignment.
struct list_node_tag {
    list_node_tag* next;
    list_node_tag* prev;
    alignas(std::max_align_t) unsigned char data[1];
};

static const size_t kHeader = offsetof(list_node_tag, data);

static list_node_tag* _node_of(const void* item) {
    return reinterpret_cast<list_node_tag*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(item)) -
                                            kHeader);
}

// Nodes come from the node pools.
static size_t _node_bytes(const list_t* L) { return kHeader + (L->esize ? L->esize : 1); }

static list_node_tag* _new_node(const list_t* L) { return static_cast<list_node_tag*>(nodepool_take(_node_bytes(L))); }

// The size given back must match the one taken, since it picks the pool; both come from esize, so
// esize must stay fixed for the list's life.
static void _drop_node(const list_t* L, list_node_tag* n) { nodepool_give(n, _node_bytes(L)); }

list_t* list_create(unsigned esize) {
    list_t* L = static_cast<list_t*>(calloc(1, sizeof(list_t)));
    if (L) L->esize = esize;
    return L;
}

// A null `after` puts the node at the head. With A<->B and after = A, the links become A<->n<->B;
// on an empty list the new node becomes both first_ and last_.
static void* _link_after(list_t* L, list_node_tag* after) {
    list_node_tag* n = _new_node(L);
    if (!n) return nullptr;
    n->prev = after;
    n->next = after ? after->next : L->first_;
    if (n->next)
        n->next->prev = n;
    else
        L->last_ = n;
    if (after)
        after->next = n;
    else
        L->first_ = n;
    L->count++;
    return n->data;
}

void* list_append(list_t* L) { return _link_after(L, L->last_); }

void* list_insert(list_t* L) { return _link_after(L, nullptr); }

// A null item inserts at the head; an item not found in L adds nothing and gives nullptr.
void* list_inject(list_t* L, void* item) {
    if (!item) return _link_after(L, nullptr);
    for (list_node_tag* n = L->first_; n; n = n->next)
        if (n->data == item) return _link_after(L, n);
    return nullptr;
}

void* list_insert_after(list_t* L, void* item) { return _link_after(L, _node_of(item)); }

void* list_first(const list_t* L) { return L->first_ ? L->first_->data : nullptr; }

void* list_last(const list_t* L) { return L->last_ ? L->last_->data : nullptr; }

void* list_next(const void* item) {
    list_node_tag* n = _node_of(item)->next;
    return n ? n->data : nullptr;
}

void* list_prev(const void* item) {
    list_node_tag* n = _node_of(item)->prev;
    return n ? n->data : nullptr;
}

void* list_find(const list_t* list, const void* key, list_compare_fn compare) {
    for (list_node_tag* n = list->first_; n; n = n->next)
        if (compare(n->data, key) == 0) return n->data;
    return nullptr;
}

static void _unlink(list_t* L, list_node_tag* n) {
    if (n->prev)
        n->prev->next = n->next;
    else
        L->first_ = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        L->last_ = n->prev;
    L->count--;
    _drop_node(L, n);
}

void list_pop(list_t* L) {
    if (L->first_) _unlink(L, L->first_);
}

// Searches by address, so a pointer that is not an element of L leaves the list unchanged.
void list_delete(list_t* L, void* item) {
    for (list_node_tag* n = L->first_; n; n = n->next)
        if (n->data == item) {
            _unlink(L, n);
            return;
        }
}

// Constant time with no check, unlike list_delete.
void list_remove(list_t* L, void* item) { _unlink(L, _node_of(item)); }

void list_clear(list_t* L, list_free_fn free_item_callback) {
    list_node_tag* n = L->first_;
    while (n) {
        // Read before the node is dropped, because the pool may reuse the block's first bytes or
        // free its slab.
        list_node_tag* next = n->next;
        if (free_item_callback) free_item_callback(n->data);
        _drop_node(L, n);
        n = next;
    }
    L->first_ = L->last_ = nullptr;
    L->count = 0;
}

void list_free(list_t* L, list_free_fn free_item_callback) {
    if (!L) return;
    list_clear(L, free_item_callback);
    free(L);
}
