#pragma once
// The stack of open conditional groups.

typedef struct if_status_tag {
    bool ignore_flag;  // the lines of the current branch are skipped
    bool nested_flag;  // the enclosing group was skipped when this one opened
    bool else_flag;    // an #else has been seen
    bool been_true;    // some branch has been taken
} if_status_t;

void init_if_stack();
void uninit_if_stack();
// Open groups, innermost last (for tests and diagnostics).
int if_stack_depth();

// Each returns the new skip flag.
int add_conditional(bool eval);
int elseif_conditional(bool eval);
int else_conditional();
int endif_conditional();
void cpp_check_for_conditional_mismatch();

// Whether an #elif here could still choose a branch of its group, so that its
// expression must be evaluated: the group is open, not inside a skipped one,
// has taken no branch and has seen no #else.
bool elseif_needs_condition();
// Whether the innermost group was opened inside a skipped group.
bool conditional_nested_in_skipped();
