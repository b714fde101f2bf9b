#pragma once
// Initialisers of variables.

struct tag_symbol;

// For an initialised symbol whose storage class is not automatic.
void process_global_initializer(struct tag_symbol* sym);
// For an initialised automatic variable.
void process_local_initializer(struct tag_symbol* sym, unsigned lineno);
