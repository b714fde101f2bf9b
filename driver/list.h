#pragma once
// Generic doubly linked list whose elements live inside its own nodes.
// Elements are handed out by the address of their data and are zeroed when made.

struct list_node_tag;

typedef struct list_tag {
    unsigned count;                // number of elements
    unsigned esize;                // element size in bytes, fixed at creation
    struct list_node_tag* first_;  // private
    struct list_node_tag* last_;   // private
} list_t;

typedef int (*list_compare_fn)(const void* element, const void* key);
typedef void (*list_free_fn)(void* element);

list_t* list_create(unsigned esize);
void* list_append(list_t* L);
void* list_insert(list_t* L);
void* list_inject(list_t* L, void* item);
// A new element directly after `item`, which must belong to L; in constant
// time, unlike list_inject, which searches for `item`.
void* list_insert_after(list_t* L, void* item);
void* list_first(const list_t* L);
void* list_last(const list_t* L);
void* list_next(const void* item);
void* list_prev(const void* item);
void* list_find(const list_t* list, const void* key, list_compare_fn compare);
void list_pop(list_t* L);
void list_delete(list_t* L, void* item);
void list_remove(list_t* L, void* item);
void list_clear(list_t* L, list_free_fn free_item_callback);
void list_free(list_t* L, list_free_fn free_item_callback);
