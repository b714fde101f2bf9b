#pragma once
// Inline assembly: blocks of target instructions inside functions.

struct list_tag;

// Reads one block up to its closing word; returns its instruction list.
struct list_tag* asmInstructionBlock();
