// Seam: stand-ins for subsystems that are being built and have not landed yet.
#include "driver/seams.h"

int yylineno = 0;

// Until the pcode module lands, opcodes are shown by number.
const char* get_iopcode_name(int op) {
    static char buf[16];
    snprintf(buf, sizeof buf, "%d", op);
    return buf;
}

FILE* yyin = nullptr;
int memory_model = 0;
void add_to_include_path(const char*) {}
void yyinitparse(list_t*) {}
void yyuninitparse() {}
int yyparse() { return 0; }

void intSetProcessor(unsigned char) {}
void intSetLocalsStaticFlag(int) {}
void intSetDefaultRamRange(int) {}
void intSetDefaultRomRange(int) {}
