#pragma once
// Chained hash table storing copies of fixed-size elements; the key is the
// first key-size bytes of an element.  Chains are kept newest first.

typedef int (*hash_compare_fn)(const void* key, const void* element, unsigned keysize);
typedef unsigned (*hash_fn)(const void* key, unsigned keysize);
typedef void (*hash_free_fn)(void* element);

struct hash_node_tag;

typedef struct htable_tag {
    unsigned count;     // number of elements
    unsigned esize;     // element size in bytes
    unsigned keysize_;  // private from here on
    unsigned bcount_;
    hash_compare_fn compare_;
    hash_fn hash_;
    struct hash_node_tag** buckets_;
} htable_t;

htable_t* hash_create(unsigned esize, unsigned keysize, unsigned bcount);
void hash_set_compare(htable_t* table, hash_compare_fn cmp);
void hash_set_hash(htable_t* table, hash_fn hash);
void* hash_add(htable_t* t, const void* item);
void* hash_find(const htable_t* t, const void* item);
int hash_delete(htable_t* t, const void* item, hash_free_fn free_item_callback);
void hash_free(htable_t* t, hash_free_fn free_item_callback);
// Nonzero when `pred` answers nonzero for some element.
int hash_any(const htable_t* t, int (*pred)(const void* element, const void* context), const void* context);

unsigned hashpjw(const void* item, unsigned size);
unsigned hash_string_pjw(const char* item);
