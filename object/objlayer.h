#pragma once
// Object layer: functions, data, sections and symbols into the object image.

extern int DumpStringTable;  // trace each string-table addition on standard output

bool objInit(const char* objfilepath, int instSet, int procType);
void objFree();
bool objSourceFileBegin(const char* filename, int includedAtLine);
bool objSourceFileEnd();
bool objWrite();
