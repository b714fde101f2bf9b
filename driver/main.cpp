#include "driver/main.h"
int tavcc_main(int, char**) { return 0; }
