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

%code {
#include <cstdlib>

#include "driver/cerror.h"
#include "preprocessor/cpp.h"
#include "preprocessor/macro.h"

int yylex();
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

%%

// Seam: the real grammar arrives with the parser's issue.  Until then every
// token is consumed up to the end of the input, so that a parse drives the
// scanner and preprocessor over the whole file.
program
    : %empty
    | program any_token
    ;

any_token
    : IDENTIFIER { free($1.name); }
    | TYPEDEF_NAME { free($1.name); }
    | STRING_LITERAL { free($1); }
    | INTEGER_CONSTANT | FLOAT_CONSTANT | SIZEOF | ARROW
    | INCREMENT | DECREMENT | SHIFT_LEFT | SHIFT_RIGHT | LESS_EQUAL | GREATER_EQUAL
    | EQUAL | NOT_EQUAL | LOGICAL_AND | LOGICAL_OR | MUL_ASSIGN | DIV_ASSIGN | MOD_ASSIGN
    | ADD_ASSIGN | SUB_ASSIGN | SHL_ASSIGN | SHR_ASSIGN | AND_ASSIGN | XOR_ASSIGN | OR_ASSIGN
    | TYPEDEF | EXTERN | STATIC | AUTO | REGISTER | CHAR | SHORT | INT | LONG | SIGNED
    | UNSIGNED | FLOAT | DOUBLE | CONST | VOLATILE | VOID | STRUCT | UNION | ENUM | ELLIPSIS
    | CASE | DEFAULT | IF | SWITCH | WHILE | DO | FOR | GOTO | CONTINUE | BREAK | RETURN | ELSE
    | NEAR | FAR | RAM | ROM | ASM_BEGIN | ASM_END | ASM_BLOCK
    | ';' | '{' | '}' | ',' | ':' | '=' | '(' | ')' | '[' | ']' | '.' | '&' | '!' | '~'
    | '-' | '+' | '*' | '/' | '%' | '<' | '>' | '^' | '|' | '?' | '$'
    ;

%%

int yyinitparse(list_t* define_list) {
    return yyinitlex(define_list) != 0 ? 1 : 0;
}

void yyuninitparse() {
    yyuninitlex();
}
