// Seam: stand-ins for subsystems that are being built and have not landed yet.
#include "driver/seams.h"

#include <strings.h>

int yylineno = 0;

FILE* yyin = nullptr;
int memory_model = 0;
void add_to_include_path(const char*) {}
void yyinitparse(list_t*) {}
void yyuninitparse() {}
int yyparse() { return 0; }

void intSetDefaultRamRange(int) {}
void intSetDefaultRomRange(int) {}

// Only the default model is known until the processor table lands.
int getInstSet(proc_type_t) { return 2; }
const char* getDvsProcName(proc_type_t) { return "ZK121"; }
bool convertDvsProcName(const char* name, proc_type_t* result) {
    if (strcasecmp(name, "ZK121") != 0) return false;
    *result = 119;
    return true;
}
