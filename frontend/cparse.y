/* The C grammar of tavcc.  The token codes are fixed: the scanner returns
   them and the assembly reader compares against them. */

%code requires {
#include "driver/list.h"
#include "frontend/types.h"
#include "preprocessor/scan.h"

struct tag_symbol;
struct type_tag;
struct tag_declarator;
struct tag_SUEdef;
struct pcode_tag;
struct initializer_tag;
struct instruction_tag;

/* The three nodes that a while or do-while loop carries between its actions. */
typedef struct whilestmt_tag {
    struct pcode_tag* testnode;
    struct pcode_tag* loopnode;
    struct pcode_tag* donenode;
} whilestmt_t;

/* The state kept between the two halves of a && or ||. */
typedef struct logical_tag {
    struct pcode_tag* leftcondition;
    struct pcode_tag* reg;
    struct pcode_tag* allocreg;
    struct pcode_tag* leftifnode;
    struct pcode_tag* resultnode;
    unsigned is_constant_flag;
} logical_t;

/* The state kept between the parts of a ?: expression. */
typedef struct conditional_tag {
    struct pcode_tag* ifnode;
    struct pcode_tag* gotodone;
    struct pcode_tag* op1mov;
    struct pcode_tag* reg;
    struct pcode_tag* allocreg;
    constant_t constant_value;
} conditional_t;
}

%code provides {
#include "frontend/cparse.h"
}


%code top {
// The parser proper is generated under another name; yyparse, at the end of
// this file, wraps it with the saving of the parser's globals and the
// ownership of its stacks.
#define yyparse _yy_table_parse
// Bison's own texts are lower case; the diagnostics module expects these.
#define YY_(Msgid) _yy_message(Msgid)
static const char* _yy_message(const char* msg);
// With the stacks grown by yyoverflow, the generated exhaustion label is
// never jumped to.
#pragma GCC diagnostic ignored "-Wunused-label"
}

%code {
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "codegen/asmzk.h"
#include "driver/cerror.h"
#include "driver/label.h"
#include "driver/ptrmap.h"
#include "frontend/array.h"
#include "frontend/compare.h"
#include "frontend/conexpr.h"
#include "frontend/control.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/init.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/struct.h"
#include "frontend/symtbl.h"
#include "preprocessor/cpp.h"
#include "preprocessor/macro.h"
#include "frontend/parsehelp.h"

using namespace parsehelp;

int yylex();

// The parser's own token reads.  The error limit reached in an action
// stops the compilation here, where every value is on the parse stack
// (which the reset frees) and none is half taken by an action; the
// scanner's own faults stop it at once.
static int _parser_token() {
    error_check_limit();
    const bool deferred = error_defer_limit(false);
    const int t = yylex();
    error_defer_limit(deferred);
    return t;
}
#define yylex _parser_token

// The parse stacks: both start as one entry inside the generated parser, so
// the first push hands them to _yy_grow, which gives them their configured
// size on the heap.  Heap stacks stay reachable from here even when an
// abandoned compilation leaves the parser by the abort exception.
#define YYINITDEPTH 1
#define yyoverflow(Msg, Ss, SsBytes, Vs, VsBytes, Size) \
    _yy_grow(Ss, SsBytes, Vs, VsBytes, Size)

namespace {

// ---------------------------------------------------------------------------
// Parse stacks.

struct stacks_t {
    void* states;
    void* values;
    long size;  // entries
    // The entry last pushed (0: none yet; entry 0 is the start state's), and
    // while a rule's action runs, the first entry of its right-hand side
    // (else -1): the action may have taken those values over already.
    long top;
    long rhs_start;
};
stacks_t* current_stacks = nullptr;

long _env_number(const char* name, bool* set) {
    const char* v = getenv(name);
    *set = v && *v;
    return *set ? strtol(v, nullptr, 10) : 0;
}

template <typename S, typename V, typename N>
void _yy_grow(S** ss, N ss_bytes, V** vs, N, N* stacksize) {
    stacks_t* st = current_stacks;
    const long used = static_cast<long>(ss_bytes / static_cast<N>(sizeof(S)));
    long want;
    if (!st->states) {
        // The first push: the stacks get their configured size.
        bool set;
        long initial = _env_number("YYSTACKSIZE", &set);
        want = set && initial > 0 ? initial : 150;
    } else {
        bool set;
        long inc = _env_number("YYSTACKINC", &set);
        if (set && inc == 0) {
            yyerror("Parser stack overflow");
            return;  // the size stays: the parse is abandoned
        }
        want = set && inc > 0 ? st->size + inc : st->size * 2;
    }
    if (want <= used) want = used + 1;
    if (want > (1L << 22)) {
        yyerror("Not enough space for parser stacks");
        return;
    }
    S* ns = static_cast<S*>(malloc(sizeof(S) * static_cast<size_t>(want)));
    V* nv = static_cast<V*>(malloc(sizeof(V) * static_cast<size_t>(want)));
    if (!ns || !nv) {
        free(ns);
        free(nv);
        yyerror("Not enough space for parser stacks");
        return;
    }
    memcpy(ns, *ss, sizeof(S) * static_cast<size_t>(used));
    memcpy(static_cast<void*>(nv), static_cast<const void*>(*vs), sizeof(V) * static_cast<size_t>(used));
    free(st->states);
    free(st->values);
    st->states = ns;
    st->values = nv;
    st->size = want;
    *ss = ns;
    *vs = nv;
    *stacksize = static_cast<N>(want);
}

}  // namespace

static const char* _yy_message(const char* msg) {
    if (strcmp(msg, "syntax error") == 0) return "Syntax error";
    if (strcmp(msg, "memory exhausted") == 0) return "Not enough space for parser stacks";
    return msg;
}

// A push copies a value into the stack's array: that entry is the new top.
// A reduction first copies the first value of the rule's right-hand side out
// of the array (Bison's default $$ = $1): from then until the push of its
// result, the action owns the entries from there to the top.
// Defined ahead of the parser and inlined there: every shift and reduction
// copies values through it.
// (GCC warns that a function seen outside may not be inlinable; here it is.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
__attribute__((always_inline)) YYSTYPE& YYSTYPE::operator=(const YYSTYPE& other) {
    // Through a copy, as the two may be one: a fixed-size copy the compiler
    // does inline, where a memmove was a library call for every push.
    unsigned char bytes[sizeof *this];
    memcpy(bytes, static_cast<const void*>(&other), sizeof *this);
    memcpy(static_cast<void*>(this), bytes, sizeof *this);
    stacks_t* st = current_stacks;
    if (st && st->values) {
        // Offsets from the array's start, unsigned: an address below it
        // wraps round to a large one, so one comparison tells "inside".
        const auto base = reinterpret_cast<uintptr_t>(st->values);
        const auto size = static_cast<uintptr_t>(st->size) * sizeof(YYSTYPE);
        const auto to = reinterpret_cast<uintptr_t>(this) - base, from = reinterpret_cast<uintptr_t>(&other) - base;
        if (to < size) {
            st->top = static_cast<long>(to / sizeof(YYSTYPE));
            st->rhs_start = -1;
        } else if (from < size) {
            st->rhs_start = static_cast<long>(from / sizeof(YYSTYPE));
        }
    }
    return *this;
}
#pragma GCC diagnostic pop
}

%union {
    char ch;
    int integer;
    char* string;
    identifier_t identifier;
    list_t* identifier_list;
    struct initializer_tag* initializer;
    list_t* initializer_list;
    sclass_t storage_class;
    basic_type_name_t basic_type_name;
    qualifier_t qualifier;
    list_t* qualifier_list;
    struct type_tag* basic_type_specifier;
    struct type_tag* sue_type_specifier;
    struct type_tag* typedef_type_specifier;
    int declaration_qualifier;  // a qualifier_t or an sclass_t
    list_t* declaration_qualifier_list;
    struct type_tag* basic_declaration_specifier;
    struct type_tag* sue_declaration_specifier;
    list_t* paren_identifier_declarator;
    struct pcode_tag* enumerator_value;
    struct type_tag* typedef_declaration_specifier;
    list_t* enumerator_list;
    SUE_type_t SUE_type;
    struct tag_SUEdef* SUE_def;
    list_t* parameter_declaration_list;
    struct pcode_tag* bit_field_size;
    struct tag_symbol* member_declarator;
    list_t* member_declaring_list;
    list_t* member_declaration;
    list_t* argument_list;
    struct tag_declarator* declarator;
    struct type_tag* type;
    struct tag_symbol* symbol;
    list_t* declarator_list;
    struct tag_symbol* default_declaration;
    list_t* identifier_declarator;
    list_t* member_identifier_declarator;
    constant_t constant;
    struct pcode_tag* pcode;
    whilestmt_t while_stmt;
    whilestmt_t dowhile_stmt;
    logical_t logical;
    conditional_t conditional;
    struct instruction_tag* instruction;
    list_t* instruction_list;

    // The parser pushes a value by copying a whole one onto its stack; the
    // copy notes where the top of the stack is, so that a parse abandoned by
    // the abort exception can free what its stack still holds (yyresetparse).
    YYSTYPE() = default;
    YYSTYPE(const YYSTYPE&) = default;
    YYSTYPE& operator=(const YYSTYPE& other);
}

%token <constant> INTEGER_CONSTANT 257
%token <constant> FLOAT_CONSTANT 258
%token <identifier> IDENTIFIER 259
%token <string> STRING_LITERAL 260
%token SIZEOF 261
%token ARROW 262
%token INCREMENT 263 DECREMENT 264
%token SHIFT_LEFT 265 SHIFT_RIGHT 266
%token LESS_EQUAL 267 GREATER_EQUAL 268
%token EQUAL 269 NOT_EQUAL 270
%token LOGICAL_AND 271 LOGICAL_OR 272
%token MUL_ASSIGN 273 DIV_ASSIGN 274 MOD_ASSIGN 275 ADD_ASSIGN 276 SUB_ASSIGN 277
%token SHL_ASSIGN 278 SHR_ASSIGN 279
%token AND_ASSIGN 280 XOR_ASSIGN 281 OR_ASSIGN 282
%token TYPEDEF 284 EXTERN 285 STATIC 286 AUTO 287 REGISTER 288
%token CHAR 289 SHORT 290 INT 291 LONG 292 SIGNED 293 UNSIGNED 294 FLOAT 295 DOUBLE 296
%token CONST 297 VOLATILE 298 VOID 299
%token STRUCT 300 UNION 301 ENUM 302 ELLIPSIS 303
%token CASE 304 DEFAULT 305 IF 306 SWITCH 307 WHILE 308 DO 309 FOR 310 GOTO 311
%token CONTINUE 312 BREAK 313 RETURN 314 ELSE 315
%token <identifier> TYPEDEF_NAME 700
%token DEFINED 803
%token NEAR 806 FAR 807 RAM 808 ROM 809
%token ASM_ADDLW 810 ASM_ADDWF 811 ASM_ADDWFC 812 ASM_ANDLW 813 ASM_ANDWF 814
%token ASM_BCF 815 ASM_BSF 816 ASM_BTFSC 817 ASM_BTFSS 818 ASM_BTG 819
%token ASM_CALL 820 ASM_CLRF 821 ASM_CLRWDT 822 ASM_COMF 823 ASM_CPFSEQ 824
%token ASM_CPFSGT 825 ASM_CPFSLT 826 ASM_DAW 827 ASM_DECF 828 ASM_DECFSZ 829
%token ASM_DCFSNZ 830 ASM_GOTO 831 ASM_INCF 832 ASM_INCFSZ 833 ASM_INFSNZ 834
%token ASM_IORLW 835 ASM_IORWF 836 ASM_LCALL 837 ASM_MOVFP 838 ASM_MOVLB 839
%token ASM_MOVLR 840 ASM_MOVLW 841 ASM_MOVPF 842 ASM_MOVWF 843 ASM_MULLW 844
%token ASM_MULWF 845 ASM_NEGW 846 ASM_NOP 847 ASM_RETFIE 848 ASM_RETLW 849
%token ASM_RETURN 850 ASM_RLCF 851 ASM_RLNCF 852 ASM_RRCF 853 ASM_RRNCF 854
%token ASM_SETF 855 ASM_SLEEP 856 ASM_SUBLW 857 ASM_SUBWF 858 ASM_SUBWFB 859
%token ASM_SWAPF 860 ASM_TABLRD 861 ASM_TABLWT 862 ASM_TLRD 863 ASM_TLWT 864
%token ASM_TSTFSZ 865 ASM_XORLW 866 ASM_XORWF 867
%token ASM_BEGIN 868 ASM_END 869
%token ASM_STOP 871 ASM_PAUSE 872 ASM_LOG 873 ASM_BANKSEL 874 ASM_PAGESEL 875
%token ASM_HIGH 876 ASM_LOW 877
%token <instruction_list> ASM_BLOCK 878

/* The one conflict of the grammar is the dangling else: in
   "if (a) if (b) x; else y;" the else could close either if.  The default
   shift gives it to the nearest if, as C requires. */
%expect 1

%type <type> declaration_specifier type_specifier basic_declaration_specifier
%type <type> basic_type_specifier sue_declaration_specifier sue_type_specifier
%type <type> typedef_declaration_specifier typedef_type_specifier sue_specifier
%type <type> struct_or_union_specifier enum_specifier declaring_list type_name
%type <type> member_declaring_list member_default_declaring_list
%type <declaration_qualifier_list> declaration_qualifier_list default_declaring_list
%type <qualifier_list> qualifier_list
%type <declaration_qualifier> declaration_qualifier
%type <qualifier> qualifier
%type <storage_class> storage_class
%type <basic_type_name> basic_type_name
%type <SUE_type> struct_or_union
%type <member_declarator> declarator identifier_declarator unary_identifier_declarator
%type <member_declarator> postfix_identifier_declarator paren_identifier_declarator
%type <member_declarator> typedef_declarator paren_typedef_declarator
%type <member_declarator> paren_postfix_typedef_declarator simple_paren_typedef_declarator
%type <member_declarator> parameter_typedef_declarator clean_typedef_declarator
%type <member_declarator> clean_postfix_typedef_declarator abstract_declarator
%type <member_declarator> unary_abstract_declarator postfix_abstract_declarator
%type <member_declarator> parameter_declaration old_function_declarator
%type <declarator_list> postfix_declarator array_declarator
%type <parameter_declaration_list> parameter_type_list parameter_list
%type <identifier> identifier_or_typedef_name member_name
%type <identifier_list> identifier_list
%type <initializer> initializer initializer_opt
%type <initializer_list> initializer_list
%type <enumerator_list> enumerator_list
%type <enumerator_value> enumerator_value
%type <member_declaration> member_declaration member_declaration_list
%type <integer> bit_field_size unary_operator assignment_operator
%type <argument_list> argument_list
%type <string> string_literal_list
%type <symbol> old_function_head
%type <pcode> primary_expression constant postfix_expression unary_expression
%type <pcode> cast_expression multiplicative_expression additive_expression
%type <pcode> shift_expression relational_expression equality_expression and_expression
%type <pcode> exclusive_or_expression inclusive_or_expression logical_and_expression
%type <pcode> logical_or_expression conditional_expression assignment_expression
%type <pcode> comma_expression comma_expression_opt constant_expression if_prefix

%destructor { free($$.name); } <identifier>
%destructor { free($$); } <string>
%destructor { _free_specifier($$); } <type>
%destructor { if ($$) list_free($$, nullptr); } <declaration_qualifier_list> <qualifier_list>
%destructor { _free_loose($$); } <member_declarator>
%destructor { _free_declarators($$); } <declarator_list>
%destructor { _free_parameters($$); } <parameter_declaration_list>
%destructor { _free_initializer($$); } <initializer>
%destructor { _free_initializer_list($$); } <initializer_list>
%destructor { _free_member_records($$); } <member_declaration> <enumerator_list>
%destructor { _free_names($$); } <identifier_list>
%destructor { if ($$) abandoned.push_back($$); } <pcode> <enumerator_value> <argument_list>
%destructor { _keep_nodes({$$.leftcondition, $$.reg, $$.allocreg, $$.leftifnode, $$.resultnode}); } <logical>
%destructor { _keep_nodes({$$.ifnode, $$.gotodone, $$.op1mov, $$.reg, $$.allocreg}); } <conditional>
%destructor { _keep_nodes({$$.testnode, $$.loopnode, $$.donenode}); } <while_stmt> <dowhile_stmt>
%destructor { if ($$) asmFreeInstructionList($$); } <instruction_list>

%%

program
    : %empty { _end_of_program(); }
    | translation_unit { _end_of_program(); }
    ;

translation_unit
    : external_definition
    | translation_unit external_definition
    ;

external_definition
    : function_definition { in_sizeof_expression_flag = 0; }
    | declaration { in_sizeof_expression_flag = 0; }
    | ASM_BLOCK { if ($1) asmFreeInstructionList($1); }  /* the assembly reader reports it */
    | error ';' { _recover_external(); }
    | error '}' { _recover_external(); }
    ;

/* The function head runs before the body's block opens; a refused head
   recovers as from a syntax error. */
function_definition
    : identifier_declarator
        <symbol>{ $$ = _function_head(nullptr, $1); if (!$$) YYERROR; }
      function_body { _free_loose($1); }
    | declaration_specifier identifier_declarator
        <symbol>{ $$ = _function_head($1, $2); if (!$$) YYERROR; }
      function_body { _free_specifier($1); _free_loose($2); }
    | type_specifier identifier_declarator
        <symbol>{ $$ = _function_head($1, $2); if (!$$) YYERROR; }
      function_body { _free_specifier($1); _free_loose($2); }
    | declaration_qualifier_list identifier_declarator
        <symbol>{ type_t* s = _specifier_from_codes($1); $$ = _function_head(s, $2); _free_specifier(s); if (!$$) YYERROR; }
      function_body { list_free($1, nullptr); _free_loose($2); }
    | qualifier_list identifier_declarator
        <symbol>{ type_t* s = _specifier_from_codes($1); $$ = _function_head(s, $2); _free_specifier(s); if (!$$) YYERROR; }
      function_body { list_free($1, nullptr); _free_loose($2); }
    | old_function_head old_parameter_declarations compound_statement { pop_symtbl(); }
    | old_function_head compound_statement { pop_symtbl(); }
    ;

/* The parameters are declared in the body's own block. */
function_body
    : block_open
        <symbol>{
            $$ = $<symbol>0;
            pending_head = nullptr;
            function_symlist = get_current_symlist();
            process_function_parameters($$);
        }
      block_rest { _function_end($2, function_symlist, _line()); function_symlist = nullptr; }
    ;

/* Old-style definitions are refused; what follows is still parsed, in a
   scope of its own, to find further errors. */
old_function_head
    : old_function_declarator { post_error(1068); _free_loose($1); $$ = nullptr; push_symtbl(); }
    | declaration_specifier old_function_declarator { post_error(1068); _free_specifier($1); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | type_specifier old_function_declarator { post_error(1068); _free_specifier($1); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | declaration_qualifier_list old_function_declarator { post_error(1068); list_free($1, nullptr); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | qualifier_list old_function_declarator { post_error(1068); list_free($1, nullptr); _free_loose($2); $$ = nullptr; push_symtbl(); }
    ;

old_parameter_declarations
    : declaration
    | old_parameter_declarations declaration
    ;

old_function_declarator
    : paren_identifier_declarator '(' identifier_list ')' { $$ = $1; _free_names($3); }
    | '*' old_function_declarator { $$ = $2; }
    | '*' qualifier_list old_function_declarator { $$ = $3; list_free($2, nullptr); }
    | '(' old_function_declarator ')' { $$ = $2; }
    | '(' old_function_declarator ')' postfix_declarator { $$ = $2; _free_declarators($4); }
    ;

identifier_list
    : IDENTIFIER { $$ = _new_list(sizeof(char*)); *_append<char*>($$) = $1.name; }
    | identifier_list ',' IDENTIFIER { $$ = $1; *_append<char*>($$) = $3.name; }
    ;

/* ------------------------------------------------------------ declarations */

declaration
    : sue_type_specifier ';' { _free_specifier($1); }
    | sue_declaration_specifier ';' { _free_specifier($1); }
    | declaring_list ';' { _free_specifier($1); }
    | default_declaring_list ';' { if ($1) list_free($1, nullptr); }
    ;

default_declaring_list
    : declaration_qualifier_list identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($2)); }
      initializer_opt
        { type_t* s = _specifier_from_codes($1); _finish_declarator($3, $4, s->storage_class); _free_specifier(s); _free_loose($2); $$ = $1; }
    | qualifier_list identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($2)); }
      initializer_opt
        { _finish_declarator($3, $4, NO_CLASS); _free_loose($2); $$ = $1; }
    | default_declaring_list ',' identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($3)); }
      initializer_opt
        { type_t* s = _specifier_from_codes($1); _finish_declarator($4, $5, s->storage_class); _free_specifier(s); _free_loose($3); $$ = $1; }
    ;

declaring_list
    : declaration_specifier declarator
        <symbol>{ $$ = _declare($1, $2); }
      initializer_opt { _finish_declarator($3, $4, $1->storage_class); _free_loose($2); $$ = $1; }
    | type_specifier declarator
        <symbol>{ $$ = _declare($1, $2); }
      initializer_opt { _finish_declarator($3, $4, $1->storage_class); _free_loose($2); $$ = $1; }
    | declaring_list ',' declarator
        <symbol>{ $$ = _declare($1, $3); }
      initializer_opt { _finish_declarator($4, $5, $1->storage_class); _free_loose($3); $$ = $1; }
    ;

initializer_opt
    : %empty { $$ = nullptr; }
    | '=' initializer { $$ = $2; }
    ;

initializer
    : assignment_expression { $$ = _value_initializer($1); }
    | '{' initializer_list '}' { $$ = _list_initializer($2); }
    | '{' initializer_list ',' '}' { $$ = _list_initializer($2); }
    ;

initializer_list
    : initializer { $$ = _initializer_list_add(nullptr, $1); }
    | initializer_list ',' initializer { $$ = _initializer_list_add($1, $3); }
    ;

declaration_specifier
    : basic_declaration_specifier { $$ = _resolve_specifier($1); }
    | sue_declaration_specifier { $$ = _resolve_specifier($1); }
    | typedef_declaration_specifier { $$ = _resolve_specifier($1); }
    ;

type_specifier
    : basic_type_specifier { $$ = _resolve_specifier($1); }
    | sue_type_specifier { $$ = _resolve_specifier($1); }
    | typedef_type_specifier { $$ = _resolve_specifier($1); }
    ;

basic_declaration_specifier
    : basic_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list basic_type_name
        { $$ = _new_specifier(); _specifier_add_codes($$, $1); list_free($1, nullptr); _specifier_add_name($$, $2); }
    | basic_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    | basic_declaration_specifier basic_type_name { $$ = $1; _specifier_add_name($$, $2); }
    ;

basic_type_specifier
    : basic_type_name { $$ = _new_specifier(); _specifier_add_name($$, $1); }
    | qualifier_list basic_type_name
        { $$ = _new_specifier(); _specifier_add_codes($$, $1); list_free($1, nullptr); _specifier_add_name($$, $2); }
    | basic_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    | basic_type_specifier basic_type_name { $$ = $1; _specifier_add_name($$, $2); }
    ;

sue_declaration_specifier
    : sue_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list sue_specifier { $$ = $2; _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | sue_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

sue_type_specifier
    : sue_specifier
    | qualifier_list sue_specifier { $$ = $2; _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | sue_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

typedef_declaration_specifier
    : typedef_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list TYPEDEF_NAME
        { $$ = _specifier_from_typedef($2); _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | typedef_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

typedef_type_specifier
    : TYPEDEF_NAME { $$ = _specifier_from_typedef($1); }
    | qualifier_list TYPEDEF_NAME { $$ = _specifier_from_typedef($2); _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | typedef_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

declaration_qualifier_list
    : storage_class { $$ = _int_list(kClassCode + $1); }
    | qualifier_list storage_class { $$ = _codes_add($1, kClassCode + $2); }
    | declaration_qualifier_list declaration_qualifier { $$ = _codes_add($1, $2); }
    ;

declaration_qualifier
    : qualifier { $$ = $1; }
    | storage_class { $$ = kClassCode + $1; }
    ;

qualifier_list
    : qualifier { $$ = _int_list($1); }
    | qualifier_list qualifier { $$ = $1; _int_append(&$$, $2); }
    ;

qualifier
    : CONST { $$ = CONST_QUALIFIER; }
    | VOLATILE { $$ = VOLATILE_QUALIFIER; }
    | ROM { $$ = ROM_QUALIFIER; }
    | RAM { $$ = RAM_QUALIFIER; }
    | NEAR { $$ = NEAR_QUALIFIER; }
    | FAR { $$ = FAR_QUALIFIER; }
    ;

storage_class
    : TYPEDEF { $$ = TYPEDEF_CLASS; }
    | EXTERN { $$ = EXTERN_CLASS; }
    | STATIC { $$ = STATIC_CLASS; }
    | AUTO { $$ = AUTO_CLASS; }
    | REGISTER { $$ = REGISTER_CLASS; }
    ;

basic_type_name
    : INT { $$ = INT_TYPE_NAME; }
    | CHAR { $$ = CHAR_TYPE_NAME; }
    | SHORT { $$ = SHORT_TYPE_NAME; }
    | LONG { $$ = LONG_TYPE_NAME; }
    | FLOAT { $$ = FLOAT_TYPE_NAME; }
    | DOUBLE { $$ = DOUBLE_TYPE_NAME; }
    | SIGNED { $$ = SIGNED_TYPE_NAME; }
    | UNSIGNED { $$ = UNSIGNED_TYPE_NAME; }
    | VOID { $$ = VOID_TYPE_NAME; }
    ;

sue_specifier
    : struct_or_union_specifier
    | enum_specifier
    ;

struct_or_union_specifier
    : struct_or_union '{' member_declaration_list '}'
        { char* tag = newtempstructtag(); $$ = _sue_specifier(_define_tag(nullptr, tag ? tag : "", $1, $3)); free(tag); }
    | struct_or_union identifier_or_typedef_name
        <SUE_def>{ $$ = _declare_tag($2.name, $1); }
      '{' member_declaration_list '}'
        { $$ = _sue_specifier(_define_tag($3, $2.name, $1, $5)); free($2.name); }
    | struct_or_union identifier_or_typedef_name { $$ = _sue_specifier(_reference_tag($2, $1)); }
    ;

struct_or_union
    : STRUCT { $$ = SUE_STRUCT_TYPE; }
    | UNION { $$ = SUE_UNION_TYPE; }
    ;

enum_specifier
    : ENUM '{' enumerator_list '}'
        { char* tag = newtempenumtag(); _define_tag(nullptr, tag ? tag : "", SUE_ENUM_TYPE, $3); free(tag); $$ = _sue_specifier(nullptr); }
    | ENUM identifier_or_typedef_name
        <SUE_def>{ $$ = _declare_tag($2.name, SUE_ENUM_TYPE); }
      '{' enumerator_list '}'
        { _define_tag($3, $2.name, SUE_ENUM_TYPE, $5); free($2.name); $$ = _sue_specifier(nullptr); }
    | ENUM identifier_or_typedef_name { _reference_tag($2, SUE_ENUM_TYPE); $$ = _sue_specifier(nullptr); }
    ;

enumerator_list
    : identifier_or_typedef_name enumerator_value { $$ = _add_enumerator(nullptr, $1, $2); }
    | enumerator_list ',' identifier_or_typedef_name enumerator_value { $$ = _add_enumerator($1, $3, $4); }
    ;

enumerator_value
    : %empty { $$ = nullptr; }
    | '=' constant_expression { $$ = $2; }
    ;

member_declaration_list
    : member_declaration
    | member_declaration_list member_declaration
        { $$ = $1; if ($2) { type_t* s = _new_specifier(); _specifier(s)->members = $2; $$ = _take_members($$, s); } }
    ;

member_declaration
    : member_declaring_list ';' { $$ = _take_members(nullptr, $1); }
    | member_default_declaring_list ';' { $$ = _take_members(nullptr, $1); }
    | sue_type_specifier ';'
        {
            // An untagged structure or union without a member name lends
            // its members to the enclosing one.
            type_t* s = _resolve_specifier($1);
            if (s->SUE_def && strncmp(s->SUE_def->name, "##", 2) == 0) _add_member(s, nullptr, -1);
            $$ = _take_members(nullptr, s);
        }
    ;

member_declaring_list
    : type_specifier declarator { $$ = $1; _add_member($$, _complete_declarator($2), -1); }
    | type_specifier declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($2), $3); }
    | type_specifier bit_field_size { $$ = $1; _add_member($$, nullptr, $2); }
    | member_declaring_list ',' declarator { $$ = $1; _add_member($$, _complete_declarator($3), -1); }
    | member_declaring_list ',' declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($3), $4); }
    | member_declaring_list ',' bit_field_size { $$ = $1; _add_member($$, nullptr, $3); }
    ;

member_default_declaring_list
    : qualifier_list identifier_declarator
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, _complete_declarator($2), -1); }
    | qualifier_list identifier_declarator bit_field_size
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, _complete_declarator($2), $3); }
    | qualifier_list bit_field_size
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, nullptr, $2); }
    | member_default_declaring_list ',' identifier_declarator { $$ = $1; _add_member($$, _complete_declarator($3), -1); }
    | member_default_declaring_list ',' identifier_declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($3), $4); }
    | member_default_declaring_list ',' bit_field_size { $$ = $1; _add_member($$, nullptr, $3); }
    ;

bit_field_size
    : ':' constant_expression { $$ = _bit_field_width($2); }
    ;

/* ------------------------------------------------------------- declarators */

declarator
    : identifier_declarator { $$ = _complete_declarator($1); }
    | typedef_declarator { $$ = _complete_declarator($1); }
    ;

identifier_declarator
    : unary_identifier_declarator
    | paren_identifier_declarator
    ;

unary_identifier_declarator
    : postfix_identifier_declarator
    | '*' identifier_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list identifier_declarator { $$ = _add_pointer($3, $2); }
    ;

postfix_identifier_declarator
    : paren_identifier_declarator postfix_declarator { $$ = _add_suffixes($1, $2); }
    | '(' unary_identifier_declarator ')' { $$ = $2; }
    | '(' unary_identifier_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

paren_identifier_declarator
    : IDENTIFIER { $$ = _new_declarator($1); }
    | '(' paren_identifier_declarator ')' { $$ = $2; }
    ;

/* A type name redeclared as an object.  Inside parameter lists a
   parenthesised type name is a function's parameter list, not a name. */
typedef_declarator
    : paren_typedef_declarator
    | parameter_typedef_declarator
    ;

parameter_typedef_declarator
    : TYPEDEF_NAME { $$ = _new_declarator($1); }
    | TYPEDEF_NAME postfix_declarator { $$ = _add_suffixes(_new_declarator($1), $2); }
    | clean_typedef_declarator
    ;

clean_typedef_declarator
    : clean_postfix_typedef_declarator
    | '*' parameter_typedef_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list parameter_typedef_declarator { $$ = _add_pointer($3, $2); }
    ;

clean_postfix_typedef_declarator
    : '(' clean_typedef_declarator ')' { $$ = $2; }
    | '(' clean_typedef_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

paren_typedef_declarator
    : paren_postfix_typedef_declarator
    | '*' '(' simple_paren_typedef_declarator ')' { $$ = _add_pointer($3, nullptr); }
    | '*' qualifier_list '(' simple_paren_typedef_declarator ')' { $$ = _add_pointer($4, $2); }
    | '*' paren_typedef_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list paren_typedef_declarator { $$ = _add_pointer($3, $2); }
    ;

paren_postfix_typedef_declarator
    : '(' paren_typedef_declarator ')' { $$ = $2; }
    | '(' simple_paren_typedef_declarator postfix_declarator ')' { $$ = _add_suffixes($2, $3); }
    | '(' paren_typedef_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

simple_paren_typedef_declarator
    : TYPEDEF_NAME { $$ = _new_declarator($1); }
    | '(' simple_paren_typedef_declarator ')' { $$ = $2; }
    ;

postfix_declarator
    : array_declarator
    | function_scope_open ')' { _close_parameter_scope(); $$ = _function_declarator(nullptr); }
    | function_scope_open parameter_type_list ')' { _close_parameter_scope(); $$ = _function_declarator($2); }
    ;

function_scope_open
    : '(' { _open_parameter_scope(); }
    ;

array_declarator
    : '[' ']' { $$ = _array_declarator(nullptr, nullptr); }
    | '[' constant_expression ']' { $$ = _array_declarator(nullptr, $2); }
    | array_declarator '[' constant_expression ']' { $$ = _array_declarator($1, $3); }
    ;

abstract_declarator
    : unary_abstract_declarator
    | postfix_abstract_declarator
    | postfix_declarator { $$ = _add_suffixes(_new_abstract(), $1); }
    ;

unary_abstract_declarator
    : '*' { $$ = _add_pointer(_new_abstract(), nullptr); }
    | '*' qualifier_list { $$ = _add_pointer(_new_abstract(), $2); }
    | '*' abstract_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list abstract_declarator { $$ = _add_pointer($3, $2); }
    ;

postfix_abstract_declarator
    : '(' unary_abstract_declarator ')' { $$ = $2; }
    | '(' postfix_abstract_declarator ')' { $$ = $2; }
    | '(' postfix_declarator ')' { $$ = _add_suffixes(_new_abstract(), $2); }
    | '(' unary_abstract_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

parameter_type_list
    : parameter_list
    | parameter_list ',' ELLIPSIS { $$ = $1; post_error(1066); }
    ;

parameter_list
    : parameter_declaration { $$ = _parameter_list_add(nullptr, $1); }
    | parameter_list ',' parameter_declaration { $$ = _parameter_list_add($1, $3); }
    ;

parameter_declaration
    : declaration_specifier { $$ = _parameter($1, nullptr); _free_specifier($1); }
    | declaration_specifier abstract_declarator { $$ = _parameter($1, $2); _free_specifier($1); }
    | declaration_specifier identifier_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | declaration_specifier parameter_typedef_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | declaration_qualifier_list { $$ = _parameter_with_codes($1, nullptr); }
    | declaration_qualifier_list abstract_declarator { $$ = _parameter_with_codes($1, $2); }
    | declaration_qualifier_list identifier_declarator { $$ = _parameter_with_codes($1, _complete_declarator($2)); }
    | type_specifier { $$ = _parameter($1, nullptr); _free_specifier($1); }
    | type_specifier abstract_declarator { $$ = _parameter($1, $2); _free_specifier($1); }
    | type_specifier identifier_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | type_specifier parameter_typedef_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | qualifier_list { $$ = _parameter_with_codes($1, nullptr); }
    | qualifier_list abstract_declarator { $$ = _parameter_with_codes($1, $2); }
    | qualifier_list identifier_declarator { $$ = _parameter_with_codes($1, _complete_declarator($2)); }
    ;

type_name
    : type_specifier { $$ = _type_name($1, nullptr); _free_specifier($1); }
    | type_specifier abstract_declarator { $$ = _type_name($1, $2); _free_specifier($1); }
    | qualifier_list
        { type_t* s = _specifier_from_codes($1); list_free($1, nullptr); $$ = _type_name(s, nullptr); _free_specifier(s); }
    | qualifier_list abstract_declarator
        { type_t* s = _specifier_from_codes($1); list_free($1, nullptr); $$ = _type_name(s, $2); _free_specifier(s); }
    ;

identifier_or_typedef_name
    : IDENTIFIER
    | TYPEDEF_NAME
    ;

/* -------------------------------------------------------------- statements */

statement
    : labeled_statement
    | compound_statement
    | expression_statement { intFreeTempStorage(); }
    | selection_statement { intFreeTempStorage(); }
    | iteration_statement { intFreeTempStorage(); }
    | jump_statement { intFreeTempStorage(); }
    | asm_statement
    | error ';' { _recover_statement(); intFreeTempStorage(); }
    ;

labeled_statement
    : identifier_or_typedef_name ':' { do_add_label($1.name, $1.lineno); free($1.name); $1.name = nullptr; } statement
    | CASE constant_expression ':' { do_case_label(constant_expression($2), _line()); $2 = nullptr; } statement
    | DEFAULT ':' { do_default_label(_line()); } statement
    ;

compound_statement
    : block_open block_rest
    ;

block_open
    : '{' { intBeginBlock(_line()); }
    ;

block_rest
    : declaration_list statement_list '}' { intEndBlock(_line()); }
    | statement_list '}' { intEndBlock(_line()); }
    | declaration_list '}' { post_error(2004); intEndBlock(_line()); }
    | '}' { intEndBlock(_line()); }
    | error '}' { _recover_statement(); intEndBlock(_line()); }
    | declaration_list error '}' { _recover_statement(); intEndBlock(_line()); }
    | statement_list error '}' { _recover_statement(); intEndBlock(_line()); }
    | declaration_list statement_list error '}' { _recover_statement(); intEndBlock(_line()); }
    ;

declaration_list
    : declaration
    | declaration_list declaration
    ;

statement_list
    : statement
    | statement_list statement
    ;

expression_statement
    : comma_expression_opt ';' { _emit_statement($1); }
    ;

selection_statement
    : if_prefix { do_if_statement($1, _line()); }
    | if_prefix ELSE <pcode>{ $$ = do_else_clause_header($1, _line()); } statement { do_else_clause($3, _line()); }
    | SWITCH '(' comma_expression ')'
        <while_stmt>{ $$ = whilestmt_t{}; $$.testnode = do_switch_header(&$$.donenode, _line()); }
      statement { do_switch_statement($5.testnode, $5.donenode, $3, _line()); }
    ;

if_prefix
    : IF '(' comma_expression ')' <pcode>{ $$ = do_if_statement_header($3, _line()); } statement { $$ = $5; }
    ;

iteration_statement
    : WHILE <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_while_header(_line()); }
      '(' comma_expression ')'
        <while_stmt>{ $$ = $2; do_while_condition(&$$, $$.loopnode, $4, _line()); }
      statement { do_while_statement(&$6, _line()); }
    | DO <dowhile_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_dowhile_header(&$$.donenode, &$$.testnode, _line()); }
      statement WHILE '(' { do_dowhile_continue_label($2.testnode, _line()); } comma_expression ')' ';'
        { do_dowhile_statement($2.loopnode, $2.donenode, $2.testnode, $7, _line()); }
    | FOR '(' comma_expression_opt ';'
        <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_for_header($3, _line()); }
      comma_expression_opt ';'
        <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_for_condition($6, &$$.donenode, &$$.testnode, _line()); }
      comma_expression_opt ')'
        { do_for_trailer($9, $5.loopnode, $8.testnode, _line()); }
      statement { do_for_statement($8.donenode, $8.loopnode, _line()); }
    ;

jump_statement
    : GOTO identifier_or_typedef_name ';' { do_goto_statement($2.name, $2.lineno); free($2.name); }
    | CONTINUE ';' { do_continue_statement(_line()); }
    | BREAK ';' { do_break_statement(_line()); }
    | RETURN comma_expression_opt ';' { do_return_statement($2, _line()); }
    ;

asm_statement
    : ASM_BLOCK
        {
            pcode_t* p = new_pcode(I_ASM, nullptr, nullptr, _line());
            if (p) p->asm_list = $1;
            intEmitTree(p);
        }
    ;

/* ------------------------------------------------------------- expressions */

primary_expression
    : IDENTIFIER { $$ = _primary_identifier($1); }
    | constant
    | string_literal_list { $$ = _string_object($1); }
    | '(' comma_expression ')' { $$ = $2; }
    ;

constant
    : INTEGER_CONSTANT
        {
            $$ = new_constant_pcode($1, _line());
            $$->literal_flag = 1;
        }
    | FLOAT_CONSTANT { $$ = new_constant_pcode($1, _line()); }
    ;

string_literal_list
    : STRING_LITERAL { $$ = _first_string($1); }
    | string_literal_list STRING_LITERAL { $$ = _join_strings($1, $2); }
    ;

postfix_expression
    : primary_expression
    | postfix_expression '[' comma_expression ']'
        { $$ = do_array_access(_rvalue(_defined_operand($1)), _rvalue(_defined_operand($3)), _line()); }
    | postfix_expression '(' ')' { $$ = _call($1, nullptr); }
    | postfix_expression '(' argument_list ')' { $$ = _call($1, $3); }
    | postfix_expression '.' member_name
        { $$ = _member_access($1, $3, '.'); }
    | postfix_expression ARROW member_name
        { $$ = _member_access($1, $3, ARROW); }
    | postfix_expression INCREMENT { $$ = do_postincrement_operator(_defined_operand($1)); }
    | postfix_expression DECREMENT { $$ = do_postdecrement_operator(_defined_operand($1)); }
    ;

member_name
    : IDENTIFIER
    | TYPEDEF_NAME
    ;

argument_list
    : assignment_expression { $$ = _argument(nullptr, $1); }
    | argument_list ',' assignment_expression { $$ = _argument($1, $3); }
    ;

unary_expression
    : postfix_expression { $$ = _defined_operand($1); }
    | INCREMENT unary_expression { $$ = do_preincrement_operator($2); }
    | DECREMENT unary_expression { $$ = do_predecrement_operator($2); }
    | unary_operator cast_expression { $$ = do_unary_expression($2, $1); }
    | sizeof_keyword unary_expression { in_sizeof_expression_flag--; $$ = _sizeof_value($2, _line()); }
    | sizeof_keyword '(' type_name ')' { in_sizeof_expression_flag--; $$ = _sizeof_type($3, _line()); }
    ;

sizeof_keyword
    : SIZEOF { in_sizeof_expression_flag++; }
    ;

unary_operator
    : '&' { $$ = '&'; }
    | '*' { $$ = '*'; }
    | '+' { $$ = '+'; }
    | '-' { $$ = '-'; }
    | '~' { $$ = '~'; }
    | '!' { $$ = '!'; }
    ;

cast_expression
    : unary_expression { $$ = _rvalue($1); }
    | '(' type_name ')' cast_expression { $$ = explicit_cast_expression($2, $4); _free_specifier($2); }
    ;

multiplicative_expression
    : cast_expression
    | multiplicative_expression '*' cast_expression { $$ = do_multiplicative_expression($1, $3, '*', _line()); }
    | multiplicative_expression '/' cast_expression { $$ = do_multiplicative_expression($1, $3, '/', _line()); }
    | multiplicative_expression '%' cast_expression { $$ = do_multiplicative_expression($1, $3, '%', _line()); }
    ;

additive_expression
    : multiplicative_expression
    | additive_expression '+' multiplicative_expression { $$ = do_additive_expression($1, $3, '+', 0, _line()); }
    | additive_expression '-' multiplicative_expression { $$ = do_additive_expression($1, $3, '-', 0, _line()); }
    ;

shift_expression
    : additive_expression
    | shift_expression SHIFT_LEFT additive_expression { $$ = do_shift_expression($1, $3, SHIFT_LEFT, _line()); }
    | shift_expression SHIFT_RIGHT additive_expression { $$ = do_shift_expression($1, $3, SHIFT_RIGHT, _line()); }
    ;

relational_expression
    : shift_expression
    | relational_expression '<' shift_expression { $$ = do_relational_expression($1, $3, '<', _line()); }
    | relational_expression '>' shift_expression { $$ = do_relational_expression($1, $3, '>', _line()); }
    | relational_expression LESS_EQUAL shift_expression { $$ = do_relational_expression($1, $3, LESS_EQUAL, _line()); }
    | relational_expression GREATER_EQUAL shift_expression { $$ = do_relational_expression($1, $3, GREATER_EQUAL, _line()); }
    ;

equality_expression
    : relational_expression
    | equality_expression EQUAL relational_expression { $$ = do_equality_expression($1, $3, EQUAL, _line()); }
    | equality_expression NOT_EQUAL relational_expression { $$ = do_equality_expression($1, $3, NOT_EQUAL, _line()); }
    ;

and_expression
    : equality_expression
    | and_expression '&' equality_expression { $$ = do_binary_bitwise_expression($1, $3, '&'); }
    ;

exclusive_or_expression
    : and_expression
    | exclusive_or_expression '^' and_expression { $$ = do_binary_bitwise_expression($1, $3, '^'); }
    ;

inclusive_or_expression
    : exclusive_or_expression
    | inclusive_or_expression '|' exclusive_or_expression { $$ = do_binary_bitwise_expression($1, $3, '|'); }
    ;

logical_and_expression
    : inclusive_or_expression
    | logical_and_expression LOGICAL_AND
        <logical>{ $$ = logical_t{}; do_logical_and_leftside($1, &$$, _line()); }
      inclusive_or_expression { logical_t d = $3; $$ = do_logical_and_rightside($4, &d, _line()); }
    ;

logical_or_expression
    : logical_and_expression
    | logical_or_expression LOGICAL_OR
        <logical>{ $$ = logical_t{}; do_logical_or_leftside($1, &$$, _line()); }
      logical_and_expression { logical_t d = $3; $$ = do_logical_or_rightside($4, &d, _line()); }
    ;

/* The header's value keeps the test, the register and the constant
   selection (in constant_value); option one's keeps the jump and the
   remembered first value. */
conditional_expression
    : logical_or_expression
    | logical_or_expression '?'
        <conditional>{
            $$ = conditional_t{};
            int selection = 0;
            $$.ifnode = do_conditional_header($1, &selection, &$$.allocreg, &$$.reg, _line());
            $$.constant_value = make_integral_constant(INT_TYPE, selection);
        }
      comma_expression ':'
        <conditional>{
            $$ = $3;
            $$.gotodone = do_conditional_option_one($3.ifnode, $4, $3.reg, &$$.op1mov, &$$.constant_value, _line());
        }
      conditional_expression
        {
            $$ = do_conditional_option_two($6.gotodone, $7, $6.op1mov, $3.reg, $3.allocreg,
                                           get_signed_constant_value($3.constant_value), _line());
        }
    ;

assignment_expression
    : conditional_expression
    | unary_expression assignment_operator assignment_expression { $$ = assignment_expression($1, $3, $2); }
    ;

assignment_operator
    : '=' { $$ = '='; }
    | MUL_ASSIGN { $$ = MUL_ASSIGN; }
    | DIV_ASSIGN { $$ = DIV_ASSIGN; }
    | MOD_ASSIGN { $$ = MOD_ASSIGN; }
    | ADD_ASSIGN { $$ = ADD_ASSIGN; }
    | SUB_ASSIGN { $$ = SUB_ASSIGN; }
    | SHL_ASSIGN { $$ = SHL_ASSIGN; }
    | SHR_ASSIGN { $$ = SHR_ASSIGN; }
    | AND_ASSIGN { $$ = AND_ASSIGN; }
    | XOR_ASSIGN { $$ = XOR_ASSIGN; }
    | OR_ASSIGN { $$ = OR_ASSIGN; }
    ;

/* The left operand of a comma is evaluated at once, as a statement of its
   own, unless it is inside the operand of sizeof. */
comma_expression
    : assignment_expression
    | comma_expression ',' assignment_expression
        {
            if (in_sizeof_expression_flag > 0) abandoned.push_back($1);
            else _emit_statement($1);
            $$ = $3;
            // The comma's value is a value: (x, a) is a pointer, not the array.
            if ($$) $$->decayed_flag = 0;
        }
    ;

comma_expression_opt
    : %empty { $$ = nullptr; }
    | comma_expression
    ;

constant_expression
    : conditional_expression
    ;

%%

int yyinitparse(list_t* define_list) {
    return yyinitlex(define_list) != 0 ? 1 : 0;
}

void yyuninitparse() {
    yyuninitlex();
}

// Parse stacks in use, outermost first.  Abandoned by the abort exception,
// they stay reachable here until yyresetparse releases them.
namespace {
std::vector<stacks_t*>& _kept_stacks() {
    static auto& kept = *new std::vector<stacks_t*>;
    return kept;
}
}  // namespace

namespace {

// Frees what an abandoned parse left: the values on its stack below the
// action that was running, and a lookahead token read but not yet shifted,
// each as error recovery would discard it.
// Seam: the values a running action had taken are not freed.  The error
// limit never stops a parse inside an action, so only a fatal fault there
// (out of memory, an internal error) leaves them.
void _free_abandoned_values(stacks_t* st, bool innermost) {
    if (!st->values) return;
    auto* states = static_cast<yy_state_t*>(st->states);
    auto* values = static_cast<YYSTYPE*>(st->values);
    long last = st->top;
    if (st->rhs_start >= 0 && st->rhs_start - 1 < last) last = st->rhs_start - 1;
    for (long i = last; i >= 1; --i) yydestruct("Abandoned", YY_ACCESSING_SYMBOL(states[i]), &values[i]);
    // The lookahead is the innermost parse's; an outer one's was saved by
    // the nested parse's caller.
    if (innermost && yychar != YYEMPTY && yychar != YYEOF) yydestruct("Abandoned", YYTRANSLATE(yychar), &yylval);
}

}  // namespace

void yyresetparse() {
    auto& kept = _kept_stacks();
    for (size_t i = kept.size(); i-- > 0;) _free_abandoned_values(kept[i], i + 1 == kept.size());
    for (stacks_t* st : kept) {
        free(st->states);
        free(st->values);
        free(st);
    }
    _kept_stacks().clear();
    current_stacks = nullptr;
    // What error recovery gave up: its trees go with every other node
    // (pcode_reset), the lists that held them here.
    _banked_sections().release();
    abandoned.trees->clear();
    for (list_t* l : *abandoned.tree_lists) list_free(l, nullptr);
    abandoned.tree_lists->clear();
    if (forest_in_generation) list_free(forest_in_generation, nullptr);
    forest_in_generation = nullptr;
    for (list_t* l : _parameter_lists()) _free_member_records(l);
    _parameter_lists().clear();
    in_sizeof_expression_flag = 0;
    parameter_scopes.clear();
    function_symlist = nullptr;
    pending_head = nullptr;
    function_observer = nullptr;
    yyset_backend(nullptr);
    yychar = 0;
    yylval = YYSTYPE{};
    yynerrs = 0;
}

#undef yyparse
int yyparse() {
    // A nested parse leaves the outer one's globals and stacks as they were.
    const int saved_char = yychar;
    const YYSTYPE saved_lval = yylval;
    const int saved_nerrs = yynerrs;
    stacks_t* outer = current_stacks;
    auto& kept = _kept_stacks();
    auto* mine = static_cast<stacks_t*>(_zalloc(sizeof(stacks_t)));
    mine->rhs_start = -1;
    kept.push_back(mine);
    current_stacks = mine;
    const bool deferred = error_defer_limit(true);
    const int r = _yy_table_parse();
    kept.pop_back();
    free(mine->states);
    free(mine->values);
    free(mine);
    current_stacks = outer;
    yychar = saved_char;
    yylval = saved_lval;
    yynerrs = saved_nerrs;
    error_defer_limit(deferred);
    // A parse that reached the error limit in its last action stops here,
    // unless it runs inside an action of an outer one.
    if (!deferred) error_check_limit();
    return r;
}
