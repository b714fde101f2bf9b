// Seam: stand-ins for subsystems that are being built and have not landed yet.
#include "driver/seams.h"

int yylineno = 0;

FILE* yyin = nullptr;
int memory_model = 0;
void add_to_include_path(const char*) {}
void yyinitparse(list_t*) {}
void yyuninitparse() {}
int yyparse() { return 0; }
