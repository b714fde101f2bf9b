#pragma once
// Seam: stand-ins for subsystems that are being built and have not landed
// yet.  Each one is removed from here when its real module arrives.
#include <cstdio>

#include "driver/list.h"

