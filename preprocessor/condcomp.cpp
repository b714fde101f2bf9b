// The conditional stack of #if, #ifdef and #ifndef groups.
#include "preprocessor/condcomp.h"

#include <vector>

#include "driver/cerror.h"

static std::vector<if_status_t> if_stack;  // back() is the innermost group

void init_if_stack() { if_stack.clear(); }
void uninit_if_stack() { if_stack.clear(); }
int if_stack_depth() { return static_cast<int>(if_stack.size()); }

// A group opened inside a skipped one is skipped whatever its condition and marked nested, so none
// of its later branches can be taken; for example, a skipped outer group with eval true gives
// ignore 1 and nested 1.
int add_conditional(bool eval) {
    if_status_t s{};
    bool outer_skipped = !if_stack.empty() && if_stack.back().ignore_flag;
    s.ignore_flag = outer_skipped || !eval;
    s.nested_flag = outer_skipped;
    s.else_flag = false;
    s.been_true = eval;
    if_stack.push_back(s);
    return s.ignore_flag;
}

int elseif_conditional(bool eval) {
    if (if_stack.empty()) {
        post_error(1023);
        return 1;
    }
    if_status_t& s = if_stack.back();
    if (s.else_flag) {
        post_error(1022);
        return 1;
    }
    // Once any branch has been taken, each later #elif is skipped, whatever its value.
    s.ignore_flag = s.nested_flag || s.been_true || !eval;
    s.been_true = s.been_true || eval;
    return s.ignore_flag;
}

int else_conditional() {
    if (if_stack.empty()) {
        post_error(1024);
        return 1;
    }
    if_status_t& s = if_stack.back();
    if (s.else_flag) {
        // A second #else posts 1052 and leaves the group's state as it was.
        post_error(1052);
        return s.ignore_flag;
    }
    s.else_flag = true;
    // The #else branch runs only when no earlier branch did and the group is not nested in a
    // skipped one.
    s.ignore_flag = s.nested_flag || s.been_true;
    s.been_true = true;
    return s.ignore_flag;
}

int endif_conditional() {
    if (if_stack.empty()) {
        post_error(1025);
        return 0;
    }
    if_stack.pop_back();
    // After the pop, the skip state is the enclosing group's, or 0 at top level.
    return if_stack.empty() ? 0 : if_stack.back().ignore_flag;
}

bool elseif_needs_condition() {
    if (if_stack.empty()) return false;
    const if_status_t& s = if_stack.back();
    return !s.nested_flag && !s.been_true && !s.else_flag;
}

bool conditional_nested_in_skipped() { return !if_stack.empty() && if_stack.back().nested_flag; }

void cpp_check_for_conditional_mismatch() {
    // Groups still open are reported only when no error has been counted.
    if (!if_stack.empty() && get_error_count() == 0) post_error(1051);
}
