// Seam: stand-ins for subsystems that are being built and have not landed yet.
#include "driver/seams.h"

// Until the pcode module lands, opcodes are shown by number.
const char* get_iopcode_name(int op) {
    static char buf[16];
    snprintf(buf, sizeof buf, "%d", op);
    return buf;
}

void intSetProcessor(unsigned char) {}
void intSetLocalsStaticFlag(int) {}
void intSetDefaultRamRange(int) {}
void intSetDefaultRomRange(int) {}
