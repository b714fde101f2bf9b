#pragma once
// Command line and compilation driver.
int tavcc_main(int argc, char** argv);
