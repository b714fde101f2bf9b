#pragma once
// Object layer: functions, data, sections and symbols into the object image.
#include "object/coffutil.h"  // section_type_t
#include "proctbl.h"

extern int DumpStringTable;  // trace each string-table addition on standard output

bool objInit(const char* objfilepath, inst_set_t instSet, proc_type_t procType);
void objFree();
bool objSourceFileBegin(const char* filename, int includedAtLine);
bool objSourceFileEnd();
bool objWrite();
bool objSection(const char* scnName, section_type_t t, int isShared, int isOverlay, int isAbs, unsigned absAddr,
                unsigned* errorCode);
void objListing(int enabled, int line);
// Places and describes a variable; `init` (initvalue_t entries) is null for
// a variable without initialiser.
bool objVariable(struct tag_symbol* sym, struct list_tag* init);
