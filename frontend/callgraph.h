#pragma once
// The calls among the functions of one file, to find recursion that static
// locals cannot carry: every activation of such a function shares one copy
// of its parameters and locals, so an inner call overwrites the outer one's.

struct tag_symbol;

// A direct call from the function being defined to `callee`, on `lineno`.
void note_function_call(const struct tag_symbol* caller, const struct tag_symbol* callee, unsigned lineno);
// The function keeps parameters or locals in static storage because locals
// are static (not those written "static", which C shares anyway).
void note_static_storage(const struct tag_symbol* fsym);
// The function's body has been seen: its calls are all noted.
void note_function_defined(const struct tag_symbol* fsym);

// At the end of the file: an error for each cycle of calls among the file's
// functions that passes through one with static storage.  Callees not
// defined in this file, and calls through pointers, close no cycle.
void check_recursion_under_static_locals();

void callgraph_reset();
