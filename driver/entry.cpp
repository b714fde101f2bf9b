// Process entry: the driver's main lives in the core library so tests can reach it.
#include "driver/main.h"

int main(int argc, char** argv) { return tavcc_main(argc, argv); }
