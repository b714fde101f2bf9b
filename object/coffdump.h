#pragma once
// A plain, stable text form of an object image: every header, section,
// relocation, line number, symbol (with its auxiliary entries decoded by kind)
// and string, and a disassembly of the code sections.  Two objects compare
// equal through it when they differ at most in their time stamps.
#include <cstdio>

#include "object/coffutil.h"

typedef struct coff_dump_options_tag {
    bool showTime;  // print f_timdat instead of hiding it
} coff_dump_options_t;

// Writes the dump of `c` to `out`.  The image may come straight from the
// reader; indexes are looked up only when they are inside the tables.
void coff_dump(FILE* out, const coff_t* c, const coff_dump_options_t* options);

// The tavdump program: "tavdump [-t] OBJECT-FILE" dumps to `out`, with
// complaints on `err`.  Returns the exit status: 0 when dumped, 1 when the
// file cannot be read or is damaged or the dump cannot be written, 2 for a
// wrong command line.
int coff_dump_main(int argc, char** argv, FILE* out, FILE* err);
