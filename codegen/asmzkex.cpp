// The token side of inline assembly: the block, its statements, operands
// and expressions.  The instruction types are out of reach here (their names
// clash with the parser's tokens); asmzk.cpp supplies the readers that name
// them.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codegen/asmzk.h"
#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "preprocessor/cpp.h"
#include "preprocessor/scan.h"

// Read by asm_primary_expression: while it is set, an unknown identifier becomes a function label
// instead of an "Undefined symbol" error.
int need_label_flag = 0;

namespace {

// A label placed by an assembly block has no pcode node of its own; its
// destination points here so that a second definition, in a block or in C,
// is seen as a duplicate.
pcode_t asm_label_place;

using reader_t = void (*)(list_t*);
// The reader table covers the token values from ASM_ADDLW to ASM_LOW and is indexed by the token
// minus kFirstWord.
constexpr int kFirstWord = ASM_ADDLW;
constexpr int kLastWord = ASM_LOW;

// Built once, on the first call; it is value-initialised, so any token in the range that names no
// mnemonic, such as ASM_LOW, keeps a null reader.
const std::array<reader_t, kLastWord - kFirstWord + 1>& _readers() {
    static const auto table = [] {
        std::array<reader_t, kLastWord - kFirstWord + 1> t{};
#define ASM_READER_ENTRY(m, f) t[ASM_##m - kFirstWord] = m##_instruction;
        ASM_MNEMONICS(ASM_READER_ENTRY)
#undef ASM_READER_ENTRY
        return t;
    }();
    return table;
}

// Null for a token outside the range or without a reader, which is how callers tell a mnemonic
// from anything else.
reader_t _reader_of(int token) {
    if (token < kFirstWord || token > kLastWord) return nullptr;
    return _readers()[static_cast<size_t>(token - kFirstWord)];
}

// A statement begins at the end of input (token 0 or less), at the block's closer, at a name (a
// label) or at a mnemonic.
bool _starts_statement(int t) { return t <= 0 || t == ASM_END || t == IDENTIFIER || _reader_of(t) != nullptr; }

// After a faulty statement: on to the next mnemonic or closer, or the next
// name on a later line (a label), so that one mistake gives one message.
// `line` is the faulty statement's line.
void _skip_to_statement(unsigned line) {
    for (;;) {
        const int t = get_current_token();
        if (t <= 0 || t == ASM_END || _reader_of(t)) return;
        // A name on the faulty statement's own line is taken as one of its operands and is skipped
        // too.
        if (t == IDENTIFIER && get_current_value()->identifier.lineno != line) return;
        // advance() frees a skipped token's value, a nested block's
        // instructions included.
        advance();
    }
}

unsigned _current_line() { return yylineno > 0 ? static_cast<unsigned>(yylineno) : 0; }

// Copied into a string because advance() frees the current token's value; a null name gives an
// empty string.
std::string _current_name() {
    const char* n = get_current_value()->identifier.name;
    return n ? n : "";
}

// The label `name` of the current function, made on first use.
symbol_t* _function_label(const std::string& name) {
    // Outside a function there is nowhere to put a label, so null is returned and the callers
    // carry on with a null symbol.
    if (!intGetCurrentFunction()) return nullptr;
    symbol_t* label = intLookupLabel(name.c_str());
    if (!label) {
        label = intLabel(name.c_str());
        // Listed with the function's labels, so that one named by a jump
        // and never placed is reported when the function ends.
        if (label)
            if (auto** slot = static_cast<symbol_t**>(list_append(get_function_label_list()))) *slot = label;
    }
    // Set on every use, including for a label that already exists.
    if (label) label->asm_label_flag = 1;
    return label;
}

char* _copy_text(const std::string& s) {
    char* copy = strdup(s.c_str());
    if (!copy) post_error(100);
    return copy;
}

tree_t* _const_tree(constant_t c) {
    tree_t* t = new_tree(ASM_CONST);
    t->constant = c;
    return t;
}

bool _is_name(const tree_t* t) { return t->oper == ASM_SYM || t->oper == ASM_LABEL; }
bool _is_const(const tree_t* t) { return t->oper == ASM_CONST; }

// Bits an operand field holds, for the range warning.
void _check_range(int32_t v, int bits) {
    // Accepts either reading of the field: for 8 bits the range is -128 up to 255, so -1 passes as
    // 0xFF and 256 warns.
    const int32_t lo = -(1 << (bits - 1)), hi = (1 << bits) - 1;
    if (v < lo || v > hi) yywarning("operand %ld does not fit in %d bits", static_cast<long>(v), bits);
}

// "high" or "low" before an operand that takes neither.
void _refuse_prefix() {
    // The prefix is reported with message 1028 and dropped; the operand after it is still read.
    if (match(ASM_HIGH) || match(ASM_LOW)) {
        post_error(1028);
        advance();
    }
}

void _operand(instruction_t* inst, int order, int32_t reloc) {
    tree_t* t = asm_expression();
    // A tree that check_tree rejects has already been reported and leaves the operand unset; the
    // tree is freed either way.
    if (check_tree(t)) set_operand(inst, t, reloc, order);
    free_tree(t);
}

void _bits_operand(instruction_t* inst, int order, int bits, unsigned message) {
    _refuse_prefix();
    tree_t* t = asm_expression();
    if (!_is_const(t)) {
        post_error(message);
    } else {
        const int32_t v = get_signed_constant_value(t->constant);
        // Only 0 to 2^bits - 1 passes; anything else warns and is masked, so a 3-bit 9 is stored
        // as 1 and -1 as 7.
        if (v < 0 || v >= (1 << bits)) yywarning("operand %ld does not fit in %d bits", static_cast<long>(v), bits);
        set_literal_operand(inst, order, v & ((1 << bits) - 1));
    }
    free_tree(t);
}

void _jump_operand(instruction_t* inst, int order, int32_t reloc) {
    _refuse_prefix();
    // Cleared however the operand ends, an abandoned compilation included.
    struct label_scope {
        // The flag is set only while the target is read, so a name after it is not made a label;
        // the destructor clears it even when compile_abort_tag escapes asm_expression.
        label_scope() { need_label_flag = 1; }
        ~label_scope() { need_label_flag = 0; }
    };
    tree_t* t;
    {
        label_scope scope;
        t = asm_expression();
    }
    if (check_tree(t)) set_operand(inst, t, reloc, order);
    free_tree(t);
}

bool _comma() {
    if (!match(',')) return false;
    advance();
    return true;
}

void _symbol_operand(instruction_t* inst, int32_t reloc) {
    // Without a name, the message is posted and the token is left for the next statement; with a
    // name, the token is consumed whether or not it is defined.
    if (!match(IDENTIFIER)) {
        post_error(1041);
        return;
    }
    symbol_t* sym = get_current_value()->identifier.symbol;
    if (sym)
        set_variable_operand(inst, 0, sym, 0, reloc);
    else
        yyerror("Undefined symbol '%s'", _current_name().c_str());
    advance();
}

// Both sides constant: the compiler's own constant arithmetic.
tree_t* _fold(tree_t* l, tree_t* r, asmop_t oper, constant_t (*fn)(constant_t, constant_t, int), int op) {
    // Takes ownership of both operands: when both are constants they are freed and replaced by a
    // new constant, otherwise both become children of a new node of oper.
    if (_is_const(l) && _is_const(r)) {
        constant_t c = fn(l->constant, r->constant, op);
        free_tree(l);
        free_tree(r);
        return _const_tree(c);
    }
    tree_t* t = new_tree(oper);
    t->left = l;
    t->right = r;
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Trees.

tree_t* new_tree(asmop_t oper) {
    // calloc leaves the constant, sym, label_name and both children zeroed; on failure the
    // compilation is abandoned with compile_abort_tag after message 100.
    auto* t = static_cast<tree_t*>(calloc(1, sizeof(tree_t)));
    if (!t) {
        post_error(100);
        throw compile_abort_tag{};
    }
    t->oper = oper;
    return t;
}

tree_t* copy_tree(const tree_t* tree) {
    if (!tree) return nullptr;
    tree_t* t = new_tree(tree->oper);
    t->constant = tree->constant;
    // A deep copy except for the symbol, which both trees share; the label text is duplicated
    // because each tree frees its own.
    t->sym = tree->sym;
    if (tree->label_name) t->label_name = _copy_text(tree->label_name);
    t->left = copy_tree(tree->left);
    t->right = copy_tree(tree->right);
    return t;
}

void free_tree(tree_t* tree) {
    if (!tree) return;
    free_tree(tree->left);
    free_tree(tree->right);
    free(tree->label_name);
    free(tree);
}

bool check_tree(const tree_t* tree) {
    if (_is_const(tree) || _is_name(tree)) return true;
    if ((tree->oper == ASM_ADD || tree->oper == ASM_SUB) &&
        ((_is_name(tree->left) && _is_const(tree->right)) || (_is_const(tree->left) && _is_name(tree->right))))
        return true;
    // Any other shape, including products, shifts, negations and nested sums, posts 1041.
    post_error(1041);
    return false;
}

void set_operand(instruction_t* inst, const tree_t* tree, int32_t reloc, int order) {
    const tree_t* name = nullptr;
    int32_t offset = 0;
    switch (tree->oper) {
    case ASM_CONST: {
        int32_t v = get_signed_constant_value(tree->constant);
        // Under high, a constant is reduced to bits 8 to 15 (0x1234 gives 0x12); a plain file
        // operand only gets the 8-bit range warning, and other relocations keep the value as
        // written.
        if (reloc == RELOCT_HIGH)
            v = (v & 0xFF00) >> 8;
        else if (reloc == RELOCT_F)
            _check_range(v, 8);
        set_literal_operand(inst, order, v);
        return;
    }
    case ASM_SYM:
    case ASM_LABEL: name = tree; break;
    // The name may sit on either side: 3 + total16 and total16 + 3 both give total16 with offset
    // 3.
    case ASM_ADD:
        name = _is_name(tree->left) ? tree->left : tree->right;
        offset = get_signed_constant_value((_is_name(tree->left) ? tree->right : tree->left)->constant);
        break;
    case ASM_SUB:
        if (!_is_name(tree->left)) {
            yywarning("Not sure if we can do this one");
            return;
        }
        name = tree->left;
        // x - 2 is stored as x with offset -2.
        offset = -get_signed_constant_value(tree->right->constant);
        break;
    default: TAV_ASSERT(!"unexpected assembly operand tree");
    }
    // A $ operand is an ASM_LABEL without a symbol, so the symbol passed here is null.
    set_variable_operand(inst, order, name->sym, offset, reloc);
    // The written label text is copied into the operand, because the tree it came from is freed
    // once the operand is set.
    if (name->oper == ASM_LABEL && name->label_name)
        inst->data.ins.operand[order].data.variable.label_name = _copy_text(name->label_name);
}

// ---------------------------------------------------------------------------
// The block and its statements.

list_t* asmInstructionBlock() {
    // Outside a function the block is still read after message 1036, so its statements are checked
    // and reading stops at the closer.
    if (!intGetCurrentFunction()) post_error(1036);
    list_t* inst_list = list_create(sizeof(instruction_t));
    if (!inst_list) {
        post_error(100);
        throw compile_abort_tag{};
    }
    // An error that abandons the compilation inside the block must not lose
    // the instructions read so far.
    try {
        // Each call reads one statement; the closer or the end of input ends the loop.
        while (!instruction(inst_list)) {}
    } catch (const compile_abort_tag&) {
        // The partial list is freed here before the abort continues, since the caller never
        // receives it.
        asmFreeInstructionList(inst_list);
        throw;
    }
    resetlookahead();
    return inst_list;
}

bool instruction(list_t* inst_list) {
    const int t = get_current_token();
    if (t == ASM_END) return true;
    // End of input inside a block is reported once and treated as the closer.
    if (t <= 0) {
        yyerror("inline assembly block not closed before the end of the file");
        return true;
    }
    if (reader_t r = _reader_of(t)) {
        r(inst_list);
    } else if (t == IDENTIFIER) {
        do_asm_label(inst_list);
    } else {
        post_error(1065);
        // The line is taken before the bad token is passed, so the rest of that line is skipped
        // along with it.
        const unsigned line = _current_line();
        // advance() frees a skipped token's value, a nested block's
        // instructions included.
        advance();
        _skip_to_statement(line);
    }
    return false;
}

void do_asm_label(list_t* inst_list) {
    // The name and line are saved before advance() frees the identifier's value.
    const std::string name = _current_name();
    const unsigned line = get_current_value()->identifier.lineno;
    advance();
    if (!match(':')) {
        // Most likely a mnemonic this target lacks: its operands go with it.
        post_error(1065);
        _skip_to_statement(line);
        return;
    }
    advance();
    symbol_t* label = _function_label(name);
    if (label) {
        // A duplicate is still placed: the message names it and the record is added, so reading
        // goes on.
        if (label->destination) post_error(1021, name.c_str());
        asm_label_place.opcode = I_LABEL;
        label->destination = &asm_label_place;
    }
    // Outside a function the label record carries a null symbol.
    asmAddLabel(inst_list, label, asm_user_assembly_comment());
}

void asm_read_form(list_t* inst_list, inst_type_t opcode, asm_form_t form) {
    // The error count taken before the statement tells later whether its operands have already
    // reported something.
    const unsigned errors0 = get_error_count();
    instruction_t scratch{};  // takes the operands when the record could not be made
    instruction_t* inst = asmAddInstruction(inst_list, opcode, asm_user_assembly_comment());
    // With no record, the operands are still read into scratch, so the tokens are consumed and the
    // readers never see null.
    if (!inst) inst = &scratch;
    advance();  // the mnemonic
    switch (form) {
    case ASM_FORM_NONE: break;
    case ASM_FORM_K:
    case ASM_FORM_F:
        // The K and F forms share the 8-bit reader, so a name here is relocated as a file register
        // unless high or low comes before it.
        operand_8bit(inst, 0);
        // LCALL's literal is the low byte of a program address: a name
        // there is relocated as a call, never as a file register.
        if (asm_is_long_call(opcode) && inst->data.ins.operand[0].type == VARIABLE_OPERAND &&
            inst->data.ins.operand[0].data.variable.reloc == RELOCT_F)
            inst->data.ins.operand[0].data.variable.reloc = RELOCT_CALL;
        break;
    case ASM_FORM_FD:
        operand_8bit(inst, 0);
        if (_comma())
            operand_1bit(inst, 1);
        else
            set_literal_operand(inst, 1, 1);
        break;
    case ASM_FORM_FB:
        operand_8bit(inst, 0);
        // The bit number is required: without it, message 1059 is posted and the operand stays
        // unset.
        if (_comma())
            operand_3bit(inst, 1);
        else
            post_error(1059);
        break;
    case ASM_FORM_FP:
        operand_8bit(inst, 0);
        // The second operand of these forms is optional and is left unset when no comma follows.
        if (_comma()) operand_5bit(inst, 1);
        break;
    case ASM_FORM_PF:
        operand_5bit(inst, 0);
        if (_comma()) operand_8bit(inst, 1);
        break;
    case ASM_FORM_TIF:
        operand_1bit(inst, 0);
        // i is read only after t and a comma, and f only after both.
        if (_comma()) {
            operand_1bit(inst, 1);
            if (_comma()) operand_8bit(inst, 2);
        }
        break;
    case ASM_FORM_TF:
        operand_1bit(inst, 0);
        if (_comma()) operand_8bit(inst, 1);
        break;
    case ASM_FORM_MOVLB: operand_LB(inst, 0); break;
    case ASM_FORM_MOVLR: operand_LR(inst, 0); break;
    case ASM_FORM_GOTO: operand_GOTO(inst, 0); break;
    case ASM_FORM_CALL: operand_CALL(inst, 0); break;
    case ASM_FORM_BANKSEL: _symbol_operand(inst, RELOCT_BANKSEL); break;
    case ASM_FORM_PAGESEL: _symbol_operand(inst, RELOCT_PAGESEL); break;
    }
    // Left-over operands ("addlw 1, 2") are not a statement of their own;
    // after an operand already reported they are the same mistake.
    if (!_starts_statement(get_current_token())) {
        // Only the first problem in a statement is reported; the rest of the statement is skipped
        // either way.
        if (get_error_count() == errors0) post_error(1065);
        _skip_to_statement(inst->lineno);
    }
}

// ---------------------------------------------------------------------------
// Operands.

void operand_8bit(instruction_t* inst, int order) {
    int32_t reloc = RELOCT_F;
    // high or low sets the operand's relocation type in place of RELOCT_F; for a constant,
    // set_operand then keeps only its second byte under high.
    if (match(ASM_HIGH)) {
        reloc = RELOCT_HIGH;
        advance();
    } else if (match(ASM_LOW)) {
        reloc = RELOCT_LOW;
        advance();
    }
    _operand(inst, order, reloc);
}

void operand_5bit(instruction_t* inst, int order) {
    _refuse_prefix();
    _operand(inst, order, RELOCT_P);
}

void operand_3bit(instruction_t* inst, int order) { _bits_operand(inst, order, 3, 1056); }
void operand_1bit(instruction_t* inst, int order) { _bits_operand(inst, order, 1, 1055); }

void operand_LB(instruction_t* inst, int order) {
    _refuse_prefix();
    _operand(inst, order, RELOCT_MOVLB);
}

void operand_LR(instruction_t* inst, int order) {
    _refuse_prefix();
    _operand(inst, order, RELOCT_MOVLR);
}

void operand_GOTO(instruction_t* inst, int order) { _jump_operand(inst, order, RELOCT_GOTO); }
void operand_CALL(instruction_t* inst, int order) { _jump_operand(inst, order, RELOCT_CALL); }

// ---------------------------------------------------------------------------
// Expressions.

tree_t* asm_expression() { return asm_inclusive_OR_expression(); }

// Precedence runs from | (lowest) through ^, &, the shifts and + - up to * / %, and each level
// loops so that its operators group to the left: 8 - 2 - 1 folds to 5.
tree_t* asm_inclusive_OR_expression() {
    tree_t* l = asm_exclusive_OR_expression();
    while (match('|')) {
        advance();
        l = asm_inclusive_OR_expr(l, asm_exclusive_OR_expression());
    }
    return l;
}

tree_t* asm_exclusive_OR_expression() {
    tree_t* l = asm_AND_expression();
    while (match('^')) {
        advance();
        l = asm_exclusive_OR_expr(l, asm_AND_expression());
    }
    return l;
}

tree_t* asm_AND_expression() {
    tree_t* l = asm_shift_expression();
    while (match('&')) {
        advance();
        l = asm_AND_expr(l, asm_shift_expression());
    }
    return l;
}

tree_t* asm_shift_expression() {
    tree_t* l = asm_additive_expression();
    for (int op; (op = get_current_token()) == SHIFT_LEFT || op == SHIFT_RIGHT;) {
        advance();
        l = asm_shift_expr(l, asm_additive_expression(), op);
    }
    return l;
}

tree_t* asm_additive_expression() {
    tree_t* l = asm_multiplicative_expression();
    for (int op; (op = get_current_token()) == '+' || op == '-';) {
        advance();
        l = asm_additive_expr(l, asm_multiplicative_expression(), op);
    }
    return l;
}

tree_t* asm_multiplicative_expression() {
    tree_t* l = asm_unary_expression();
    for (int op; (op = get_current_token()) == '*' || op == '/' || op == '%';) {
        advance();
        l = asm_multiplicative_expr(l, asm_unary_expression(), op);
    }
    return l;
}

tree_t* asm_unary_expression() {
    const int op = get_current_token();
    if (op == '+' || op == '-' || op == '~') {
        advance();
        return asm_unary_expr(asm_multiplicative_expression(), op);
    }
    return asm_primary_expression();
}

tree_t* asm_primary_expression() {
    const int t = get_current_token();
    if (t == INTEGER_CONSTANT) {
        tree_t* c = _const_tree(get_current_value()->constant);
        advance();
        return c;
    }
    // $ stands for this instruction's place: a label node with neither a symbol nor a text.
    if (t == '$') {
        advance();
        return new_tree(ASM_LABEL);
    }
    if (t == IDENTIFIER) {
        const std::string name = _current_name();
        symbol_t* sym = get_current_value()->identifier.symbol;
        advance();
        // A known symbol wins over a label, even in a jump operand.
        if (sym) {
            tree_t* s = new_tree(ASM_SYM);
            s->sym = sym;
            return s;
        }
        if (need_label_flag) {
            tree_t* l = new_tree(ASM_LABEL);
            l->sym = _function_label(name);
            l->label_name = _copy_text(name);
            return l;
        }
        // Reported, then replaced by 0 so that the statement can still be built.
        yyerror("Undefined symbol '%s'", name.c_str());
        return _const_tree(new_signed_constant(0));
    }
    if (t == '(') {
        advance();
        tree_t* e = asm_expression();
        // A missing ")" is reported with 1014 and the inner expression is kept.
        if (match(')'))
            advance();
        else
            post_error(1014);
        return e;
    }
    // Nothing that can be an operand: left for the next statement, and a
    // tree that no check accepts, so that the operand reports it once.
    tree_t* bad = new_tree(ASM_NEG);
    bad->left = _const_tree(new_signed_constant(0));
    return bad;
}

tree_t* asm_inclusive_OR_expr(tree_t* l, tree_t* r) { return _fold(l, r, ASM_IOR, const_inclusive_OR_expr, '|'); }
tree_t* asm_exclusive_OR_expr(tree_t* l, tree_t* r) { return _fold(l, r, ASM_XOR, const_exclusive_OR_expr, '^'); }
tree_t* asm_AND_expr(tree_t* l, tree_t* r) { return _fold(l, r, ASM_AND, const_AND_expr, '&'); }

tree_t* asm_shift_expr(tree_t* l, tree_t* r, int op) {
    return _fold(l, r, op == SHIFT_LEFT ? ASM_LS : ASM_RS, const_shift_expr, op);
}

tree_t* asm_additive_expr(tree_t* l, tree_t* r, int op) {
    // name + c1 + c2 stays name plus one offset.
    if ((l->oper == ASM_ADD || l->oper == ASM_SUB) && _is_const(r) && _is_name(l->left) && _is_const(l->right)) {
        const int inner = l->oper == ASM_ADD ? '+' : '-';
        const int outer = inner == op ? '+' : '-';
        tree_t* c = l->right;
        l->right = _const_tree(const_additive_expr(c->constant, r->constant, outer));
        free_tree(c);
        free_tree(r);
        return l;
    }
    return _fold(l, r, op == '+' ? ASM_ADD : ASM_SUB, const_additive_expr, op);
}

tree_t* asm_multiplicative_expr(tree_t* l, tree_t* r, int op) {
    return _fold(l, r, op == '*' ? ASM_MUL : op == '/' ? ASM_DIV : ASM_MOD, const_multiplicative_expr, op);
}

tree_t* asm_unary_expr(tree_t* operand, int op) {
    // A constant operand folds; + on a name is dropped, while - or ~ on a name makes a NEG or COMP
    // node that check_tree later refuses.
    if (_is_const(operand)) {
        constant_t c = const_unary_expr(operand->constant, op);
        free_tree(operand);
        return _const_tree(c);
    }
    if (op == '+') return operand;
    tree_t* t = new_tree(op == '-' ? ASM_NEG : ASM_COMP);
    t->left = operand;
    return t;
}
