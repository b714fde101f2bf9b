#pragma once
// Object layer: functions, data, sections and symbols into the object image.
#include "instset.h"
#include "proctbl.h"

extern int DumpStringTable;  // trace each string-table addition on standard output

bool objInit(const char* objfilepath, inst_set_t instSet, proc_type_t procType);
void objFree();
bool objSourceFileBegin(const char* filename, int includedAtLine);
bool objSourceFileEnd();
bool objWrite();
