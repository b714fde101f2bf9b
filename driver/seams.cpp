// Seam: stand-ins for subsystems that have not landed yet.
#include "driver/seams.h"

int yylineno = 0;  // Seam: the scanner owns the real one.
