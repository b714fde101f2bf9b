/*
 * Makes compiler-internal names of the form "##kind_N", with a separate counter for each of five
 * kinds, so a name never repeats within its kind until label_reset sets every counter back to 0.
 * Labels are also declared as internal label symbols; the other kinds come back as 72-byte heap
 * strings.
 */
#include "driver/label.h"

#include <cstdio>
#include <cstdlib>

#include "driver/cerror.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"

namespace {

// One counter per kind of name, each starting at 0.
int label_counter = 0;
int param_counter = 0;
int struct_tag_counter = 0;
int enum_tag_counter = 0;
int string_counter = 0;

char* _make_name(const char* fmt, int* counter) {
    char* name = static_cast<char*>(malloc(72));
    if (!name) {
        post_error(100);
        return nullptr;
    }
    // The counter is read and then advanced: with param_counter at 3, this writes "##param_3" and
    // leaves the counter at 4.
    snprintf(name, 72, fmt, (*counter)++);
    return name;
}

}  // namespace

struct tag_symbol* newtemp_label(struct tag_symbol** location) {
    char name[SYMBOL_NAME_SIZE];
    snprintf(name, sizeof name, "##label_%d", label_counter++);
    symbol_t* label = intLabel(name);
    if (label) {
        label->internal_flag = 1;
        label->basetype = LABEL_TYPE;
    }
    // When intLabel yields null, *location is set to null too.
    if (location) *location = label;
    return label;
}

char* newtempparamname() { return _make_name("##param_%d", &param_counter); }
char* newtempstructtag() { return _make_name("##tag_%d", &struct_tag_counter); }
char* newtempenumtag() { return _make_name("##enum_%d", &enum_tag_counter); }
char* newtempstringname() { return _make_name("##string_%d", &string_counter); }

void label_reset() { label_counter = param_counter = struct_tag_counter = enum_tag_counter = string_counter = 0; }
