#pragma once
// Command line and compilation driver.
#include "driver/list.h"

// The program's entry point; returns the process exit status.
int tavcc_main(int argc, char** argv);

// Puts every module back into the state a fresh process starts in, so that
// another tavcc_main in the same process (a fuzzer, a test) runs exactly as
// the first would, whether the last run ended normally or was abandoned.
void tavcc_reset();

bool is_quiet_option(int argc, char** argv);
void show_usage();
void signoff();
