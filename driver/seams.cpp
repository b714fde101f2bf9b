// Seam: stand-ins for subsystems that are being built and have not landed yet.
#include "driver/seams.h"

