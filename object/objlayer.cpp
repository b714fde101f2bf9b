#include "object/objlayer.h"

#include <cstring>

int DumpStringTable = 0;

// Seam: the object layer arrives with its own issue.  Until then these keep
// the checks that start-up relies on and record nothing; no object file is
// written.
bool objInit(const char* objfilepath, inst_set_t /*instSet*/, proc_type_t /*procType*/) {
    return objfilepath != nullptr && strlen(objfilepath) <= 256;
}
void objFree() {}
bool objSourceFileBegin(const char* filename, int /*includedAtLine*/) { return strlen(filename) <= 255; }
bool objSourceFileEnd() { return true; }
bool objWrite() { return true; }
bool objSection(const char*, section_type_t, int, int, int, unsigned, unsigned* errorCode) {
    if (errorCode) *errorCode = 0;
    return true;
}
void objListing(int, int) {}
