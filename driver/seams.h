#pragma once
// Seam: stand-ins for subsystems that are being built and have not landed
// yet.  Each one is removed from here when its real module arrives.
#include <cstdio>

#include "driver/list.h"

const char* get_iopcode_name(int op);  // Seam: the pcode module names opcodes.

// Seam: the intermediate layer's compilation-wide settings.
void intSetProcessor(unsigned char processor);
void intSetLocalsStaticFlag(int flag);
void intSetDefaultRamRange(int range);
void intSetDefaultRomRange(int range);
