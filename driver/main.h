#pragma once
// Command line and compilation driver.
#include "driver/list.h"

// One macro given on the command line with /D.
typedef struct cmd_define_tag {
    char* name;      // owned copy of the macro name
    char* sub_text;  // owned copy of the replacement text; null when no "=" was given
} cmd_define_t;

// The program's entry point; returns the process exit status.
int tavcc_main(int argc, char** argv);

// Puts every module back into the state a fresh process starts in, so that
// another tavcc_main in the same process (a fuzzer, a test) runs exactly as
// the first would, whether the last run ended normally or was abandoned.
void tavcc_reset();

bool is_quiet_option(int argc, char** argv);
void show_usage();
void signoff();

// The source name as shown in messages; the preprocessor points it at an
// include file's name while that file is read, and restores it afterwards.
extern const char* yyfilename;
