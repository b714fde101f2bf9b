#pragma once
// Command line and compilation driver.
int tavcc_main(int argc, char** argv);

// The source name as shown in messages; the preprocessor points it at an
// include file's name while that file is read, and restores it afterwards.
extern const char* yyfilename;
