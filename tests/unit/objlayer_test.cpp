// The object layer, driven as the front end and the function writer drive it,
// checked through the object file it writes.
//
// Whole objects are compared with golden dumps in unit/golden/objlayer/.
// After a deliberate change, refresh them with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/genlayer.h"
#include "driver/cerror.h"
#include "driver/list.h"
#include "preprocessor/scan.h"
#include "frontend/init.h"
#include "frontend_fixtures.h"
#include "golden.h"
#include "instruction-set/instset.h"
#include "object/coffdump.h"
#include "object/coffread.h"
#include "object/objlayer.h"

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void expect_golden(const std::string& name, const std::string& text) {
    expect_golden_listing("objlayer", name, text, ".dump");
}

class ObjLayer : public ::testing::Test {
protected:
    fs::path dir;
    fs::path object;
    std::vector<symbol_t*> symbols;

    void SetUp() override {
        yyfilename = "t.c";
        char tmpl[] = "/tmp/tavcc-obj-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        object = dir / "t.o";
        ASSERT_TRUE(objInit(object.c_str(), _ZK16, ZK121));
        ASSERT_TRUE(objSourceFileBegin("/src/t.c", 0));
        genCreateInstructionList();
        genlineno = 0;
    }
    void TearDown() override {
        genFreeInstructionList();
        objFree();
        unsetenv("SOURCE_DATE_EPOCH");
        for (symbol_t* s : symbols) fx::free_symbol(s);
        fs::remove_all(dir);
    }

    symbol_t* keep(symbol_t* s) {
        symbols.push_back(s);
        return s;
    }
    symbol_t* var(const char* name, basetype_t bt, std::initializer_list<fx::decl_spec> ds = {},
                  sclass_t sc = EXTERN_CLASS, slocation_t loc = RAM_LOCATION) {
        type_t t = fx::make_type(bt, ds, loc);
        t.storage_class = sc;
        symbol_t* s = keep(fx::make_symbol(name, t));
        free_type(&t);
        return s;
    }
    symbol_t* function(const char* name, sclass_t sc = EXTERN_CLASS) {
        return var(name, VOID_TYPE, {fx::fn()}, sc, ROM_LOCATION);
    }
    symbol_t* label(const char* name) {
        type_t t = fx::make_type(LABEL_TYPE);
        symbol_t* s = keep(fx::make_symbol(name, t, LABEL_SYM_TYPE));
        free_type(&t);
        return s;
    }

    static instruction_t* op(inst_type_t opcode, unsigned line = 0) {
        genlineno = line;
        return add_instruction(opcode, nullptr);
    }
    static instruction_t* lit(inst_type_t opcode, int32_t k, unsigned line = 0) {
        instruction_t* r = op(opcode, line);
        set_literal_operand(r, 0, k);
        return r;
    }
    static instruction_t* ref(inst_type_t opcode, symbol_t* s, int32_t offset, int32_t reloc, unsigned line = 0) {
        instruction_t* r = op(opcode, line);
        set_variable_operand(r, 0, s, offset, reloc);
        return r;
    }

    // What the function writer does with a finished list: every record to
    // the object layer by its kind.
    static void send_list() {
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r))) {
            switch (r->type) {
            case INSTRUCTION: EXPECT_TRUE(objInstruction(r)); break;
            case LABEL:
                if (r->data.label) {
                    EXPECT_TRUE(objLabel(r->data.label));
                }
                break;
            case FUNCTION_BEGIN: EXPECT_TRUE(objFunctionBegin(r->data.func.fsym)); break;
            case FUNCTION_END: EXPECT_TRUE(objFunctionEnd()); break;
            case BLOCK_BEGIN: EXPECT_TRUE(objBlockBegin()); break;
            case BLOCK_END: EXPECT_TRUE(objBlockEnd()); break;
            case DECLARATION: EXPECT_TRUE(objVariable(r->data.decl.symbol, nullptr)); break;
            default: ADD_FAILURE() << "unexpected record kind " << int(r->type);
            }
        }
        genCreateInstructionList();
    }

    // Ends the file and writes it.
    static void finish() {
        EXPECT_TRUE(objSourceFileEnd());
        EXPECT_TRUE(objWrite());
    }
    coff_t* read_object() {
        std::string error;
        coff_t* c = coff_read(object.c_str(), &error);
        EXPECT_NE(c, nullptr) << error;
        return c;
    }
    static std::string dump_of(const coff_t* c) {
        char* buf = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&buf, &size);
        coff_dump(out, c, nullptr);
        fclose(out);
        std::string text(buf, size);
        free(buf);
        return text;
    }
};

uint16_t word_at(const coff_t* c, unsigned section, unsigned index) {
    const uint8_t* raw = c->cSection[section - 1].cRawData;
    return uint16_t(raw[2 * index] | raw[2 * index + 1] << 8);
}

list_t* init_list(std::initializer_list<initvalue_t> items) {
    list_t* l = list_create(sizeof(initvalue_t));
    for (const initvalue_t& v : items) *static_cast<initvalue_t*>(list_append(l)) = v;
    return l;
}
initvalue_t bytes(std::initializer_list<unsigned char> b) {
    initvalue_t v{};
    v.type = LITERAL_INITIALIZER;
    v.data.literal.length = unsigned(b.size());
    std::memcpy(v.data.literal.data, b.begin(), b.size());
    return v;
}
initvalue_t address(symbol_t* s, int offset, int byte) {
    initvalue_t v{};
    v.type = ADDRESS_INITIALIZER;
    v.data.address.symbol = s;
    v.data.address.offset = offset;
    v.data.address.byte = byte;
    return v;
}

// ---------------------------------------------------------------------------
// Instructions.

// Two functions calling each other and the outside world: literal and
// variable operands, forward and external calls, a bank selection, a jump
// inside the function, labels, blocks, line numbers and a parameter.
TEST_F(ObjLayer, FunctionsEncodeWordsWithTheirRelocations) {
    symbol_t* x = var("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = var("y", INT_TYPE);
    symbol_t* f = function("f");
    // One parameter on the software stack, below the frame.
    declarator_t* fd = get_first_declarator(f->declarator_list);
    fd->arguments = list_create(sizeof(symbol_t));
    auto* n = static_cast<symbol_t*>(list_append(fd->arguments));
    symCopyName(n->name, "n");
    type_t nt = fx::make_type(UNSIGNED_CHAR_TYPE);
    nt.storage_class = AUTO_CLASS;
    set_symbol_type(&nt, n);
    free_type(&nt);
    n->offset = -2;
    symbol_t* later = function("later_fn");
    symbol_t* ext = function("ext");
    symbol_t* again = label("again");
    ASSERT_TRUE(objVariable(x, nullptr));
    objListing(0, 2);

    add_functionbegin(f);
    lit(MOVLW, 5, 3);               // 0: b005
    ref(MOVWF, x, 0, RELOCT_F, 3);  // 1: 0100, type 10 at byte 2
    add_blockbegin();
    ref(BANKSEL, y, 0, RELOCT_HIGH, 4);                // 2: NOP placeholder, type 6 on y
    instruction_t* r = ref(MOVFP, y, 1, RELOCT_F, 4);  // 3: y+1 into WREG
    set_variable_operand(r, 1, x, 0, RELOCT_P);
    add_label(again, nullptr);
    ref(CALL, later, 0, RELOCT_CALL, 5);     // 4: forward call
    ref(CALL, ext, 0, RELOCT_CALL, 5);       // 5: never defined here
    ref(GOTO, nullptr, -2, RELOCT_GOTO, 6);  // 6: two words back, f+4
    add_blockend();
    r = op(INCF, 7);  // 7: literal d after a variable f
    set_variable_operand(r, 0, x, 0, RELOCT_F);
    set_literal_operand(r, 1, 1);
    lit(ADDLW, -3, 7);  // 8: b1fd
    op(RETURN, 8);      // 9: 0002
    add_functionend(f);
    genPatchInstructionList(f);
    send_list();

    add_functionbegin(later);
    ref(GOTO, f, 4, RELOCT_GOTO, 12);          // into a function defined before
    ref(PAGESEL, ext, 0, RELOCT_PAGESEL, 13);  // inline assembly's placeholder
    op(RETURN, 13);
    add_functionend(later);
    send_list();
    ASSERT_TRUE(objVariable(y, nullptr));

    finish();
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(word_at(c, 1, 0), 0xB005);
    EXPECT_EQ(word_at(c, 1, 1), 0x0100);
    EXPECT_EQ(word_at(c, 1, 2), 0x0000);
    EXPECT_EQ(word_at(c, 1, 7), 0x1500);
    EXPECT_EQ(word_at(c, 1, 8), 0xB1FD);
    const reloc& movwf = c->cSection[0].cReloc[0];
    EXPECT_EQ(movwf.r_vaddr, 2u);
    EXPECT_EQ(movwf.r_type, RELOCT_F);
    EXPECT_EQ(coff_getSymbolName(c, &c->cSymbol[movwf.r_symndx]), "x");
    expect_golden("functions", dump_of(c));
    coff_free(c);
    list_free(fd->arguments, nullptr);
    fd->arguments = nullptr;
}

// A module larger than the pieces its contents are kept in while it is
// built: three functions of thousands of words, relocations and lines each,
// in two code sections that take turns, with references forward, backward
// and to the outside.  Every word, relocation and line comes back where it
// was written, and each function finds its first line.
TEST_F(ObjLayer, LargeSectionsComeBackWordForWord) {
    symbol_t* x = var("x", UNSIGNED_CHAR_TYPE);
    symbol_t* fn[3] = {function("first"), function("second"), function("third")};
    symbol_t* ext = function("ext");
    ASSERT_TRUE(objVariable(x, nullptr));
    const unsigned kWords = 6000;  // 72000 bytes of relocations, 96000 of lines per function
    const char* section[3] = {"big_a", "big_b", "big_a"};
    for (unsigned f = 0; f < 3; ++f) {
        unsigned error = 0;
        ASSERT_TRUE(objSection(section[f], SCN_CODE, 0, 0, 0, 0, &error)) << error;
        add_functionbegin(fn[f]);
        for (unsigned k = 0; k < kWords; ++k) {
            const unsigned line = 100 * f + k % 97 + 1;
            if (k % 3 == 0) ref(MOVWF, x, int32_t(k % 5), RELOCT_F, line);
            if (k % 3 == 1) ref(CALL, k % 2 ? fn[(f + 1) % 3] : ext, 0, RELOCT_CALL, line);
            if (k % 3 == 2) lit(MOVLW, int32_t(k & 0xFF), line);
        }
        add_functionend(fn[f]);
        genPatchInstructionList(fn[f]);
        send_list();
    }
    finish();
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->cFileHdr.f_nscns, 6u);
    auto symbol_named = [&](uint32_t index) { return coff_getSymbolName(c, &c->cSymbol[index]); };
    for (unsigned f = 0; f < 3; ++f) {
        const section_t& s = c->cSection[f == 1 ? 5 : 4];
        ASSERT_EQ(coff_getSectionName(c, &s.cScnHdr), section[f]);
        const unsigned base = f == 2 ? kWords : 0;  // words of the section before the function
        const unsigned relocBase = f == 2 ? 2 * kWords / 3 : 0;
        ASSERT_EQ(s.cScnHdr.s_size, (f == 1 ? 2 : 4) * kWords);
        ASSERT_EQ(s.cScnHdr.s_nreloc, (f == 1 ? 2 : 4) * kWords / 3);
        ASSERT_EQ(s.cScnHdr.s_nlnno, (f == 1 ? 1 : 2) * kWords);
        unsigned r = relocBase;
        for (unsigned k = 0; k < kWords; ++k) {
            const unsigned at = base + k;
            const uint16_t word = uint16_t(s.cRawData[2 * at] | s.cRawData[2 * at + 1] << 8);
            // Packed records: fields copied, not bound.
            const unsigned lnno = s.cLine[at].l_lnno, paddr = s.cLine[at].l_paddr;
            ASSERT_EQ(lnno, 100 * f + k % 97 + 1) << f << " " << k;
            ASSERT_EQ(paddr, at) << f << " " << k;
            ASSERT_EQ(symbol_named(s.cLine[at].l_fcnndx), fn[f]->name);
            if (k % 3 == 2) {
                ASSERT_EQ(word, 0xB000 | (k & 0xFF)) << f << " " << k;
                continue;
            }
            const reloc rel = s.cReloc[r++];
            const unsigned vaddr = rel.r_vaddr, type = rel.r_type;
            const int offset = rel.r_offset;
            ASSERT_EQ(vaddr, 2 * at) << f << " " << k;
            if (k % 3 == 0) {
                ASSERT_EQ(type, unsigned{RELOCT_F});
                ASSERT_EQ(offset, int(k % 5));
                ASSERT_EQ(symbol_named(rel.r_symndx), "x");
            } else {
                ASSERT_EQ(type, unsigned{RELOCT_CALL});
                ASSERT_EQ(symbol_named(rel.r_symndx), k % 2 ? fn[(f + 1) % 3]->name : "ext") << f << " " << k;
            }
        }
    }
    // Each function's auxiliary entry points at its own first line entry.
    for (uint32_t i = 0; i < c->cFileHdr.f_nsyms; i += 1u + c->cSymbol[i].n_numaux) {
        if (coff_hasAux(&c->cSymbol[i]) != FCN_AUX) continue;
        const section_t& s = c->cSection[c->cSymbol[i].n_scnum - 1];
        const uint32_t entry = (c->cSymbol[i + 1].x_fcn.x_lnnoptr - s.cScnHdr.s_lnnoptr) / LINESZ;
        const unsigned nlnno = s.cScnHdr.s_nlnno;
        ASSERT_LT(entry, nlnno);
        const uint32_t owner = s.cLine[entry].l_fcnndx;
        EXPECT_EQ(owner, i);
        EXPECT_TRUE(entry == 0 || s.cLine[entry - 1].l_fcnndx != i);
    }
    coff_free(c);
}

// ---------------------------------------------------------------------------
// Variables and types.

// Every section kind with its contents: uninitialised data takes room but no
// bytes, initialised data its literal bytes and address bytes (relocated,
// also against a variable placed later), ROM data counts words and pads odd
// sizes; arrays keep four dimensions, structures, unions, enumerations and
// typedefs are described once.
TEST_F(ObjLayer, VariablesPlaceTheirContentsInEverySectionKind) {
    SUEdef_t* inner = fx::make_def(SUE_UNION_TYPE, {{"b", UNSIGNED_CHAR_TYPE}, {"w", UNSIGNED_TYPE}}, "u_t");
    inner->size = 2;
    SUEdef_t* colour = fx::make_def(SUE_ENUM_TYPE, {{"RED", INT_TYPE}, {"BLUE", INT_TYPE}}, "colour");
    colour->size = 2;
    static_cast<symbol_t*>(list_next(list_first(colour->symbols)))->value = 5;
    SUEdef_t* outer =
        fx::make_def(SUE_STRUCT_TYPE, {{"tag", CHAR_TYPE}, {"val", UNSIGNED_CHAR_TYPE, 0, {}, inner}}, "pair");
    outer->size = 3;
    static_cast<symbol_t*>(list_next(list_first(outer->symbols)))->offset = 1;

    symbol_t* six = var("six", CHAR_TYPE, {fx::arr(2), fx::arr(1), fx::arr(1), fx::arr(1), fx::arr(1), fx::arr(3)});
    symbol_t* counter = var("counter", INT_TYPE);
    symbol_t* target = var("target", UNSIGNED_CHAR_TYPE, {fx::arr(4)}, STATIC_CLASS);
    type_t far_ptr = fx::make_type(UNSIGNED_CHAR_TYPE, {fx::ptr()}, RAM_LOCATION, FAR_RANGE);
    far_ptr.storage_class = EXTERN_CLASS;
    symbol_t* ptr = keep(fx::make_symbol("ptr", far_ptr));  // two bytes
    free_type(&far_ptr);
    symbol_t* word = var("word", UNSIGNED_TYPE);
    symbol_t* rom3 = var("rom3", CHAR_TYPE, {fx::arr(3, ROM_LOCATION)}, EXTERN_CLASS, ROM_LOCATION);
    symbol_t* text = var("text", CHAR_TYPE, {fx::arr(3, ROM_LOCATION)}, STATIC_CLASS, ROM_LOCATION);
    symbol_t* rec = var("rec", STRUCT_TYPE);
    rec->SUE_def = outer;
    symbol_t* hue = var("hue", INT_TYPE);
    hue->SUE_def = colour;
    symbol_t* typedef_sym = var("ticks_t", UNSIGNED_LONG_TYPE, {}, TYPEDEF_CLASS);
    symbol_t* ticks = var("ticks", UNSIGNED_LONG_TYPE);
    ticks->typedef_def = typedef_sym;
    symbol_t* local = var("local", CHAR_TYPE, {}, AUTO_CLASS);
    local->offset = 3;
    symbol_t* elsewhere = var("elsewhere", INT_TYPE);
    elsewhere->reference_flag = 1;

    list_t* ptr_init = init_list({address(target, 2, 0), address(target, 2, 1)});
    list_t* word_init = init_list({bytes({0x34, 0x12})});
    list_t* text_init = init_list({bytes({'h', 'i'}), bytes({0})});
    EXPECT_TRUE(objVariable(six, nullptr));
    EXPECT_TRUE(objVariable(counter, nullptr));
    EXPECT_TRUE(objVariable(ptr, ptr_init));
    EXPECT_TRUE(objVariable(word, word_init));
    EXPECT_TRUE(objVariable(rom3, nullptr));
    EXPECT_TRUE(objVariable(text, text_init));
    EXPECT_TRUE(objVariable(rec, nullptr));
    EXPECT_TRUE(objVariable(hue, nullptr));
    EXPECT_TRUE(objVariable(ticks, nullptr));
    EXPECT_TRUE(objVariable(local, nullptr));
    EXPECT_TRUE(objVariable(elsewhere, nullptr));  // no storage here
    EXPECT_TRUE(objVariable(target, nullptr));     // patches ptr's relocations
    EXPECT_TRUE(objVariable(counter, nullptr));    // handed over twice: placed once
    finish();
    list_free(ptr_init, nullptr);
    list_free(word_init, nullptr);
    list_free(text_init, nullptr);

    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->cSection[1].cScnHdr.s_nreloc, 2u);  // both address bytes of ptr
    EXPECT_EQ(c->cSection[1].cReloc[1].r_type, RELOCT_HIGH);
    EXPECT_EQ(c->cSection[1].cReloc[1].r_vaddr, 1u);
    const scnhdr& rom = c->cSection[3].cScnHdr;
    EXPECT_EQ(rom.s_size, 8u);  // 3 bytes and a pad, twice
    const scnhdr& udata = c->cSection[2].cScnHdr;
    EXPECT_EQ(udata.s_size, 6u + 2u + 3u + 2u + 4u + 4u);
    expect_golden("data", dump_of(c));
    coff_free(c);
    fx::free_def(outer);
    fx::free_def(inner);
    fx::free_def(colour);
}

// Each variable of a RAM data section learns the bank run it lies in, the
// objects the linker keeps in one bank (224 bytes, greedy by objects); a
// variable placed ahead of its description (a function's local) keeps the
// place and the run it was given, and is not placed twice.
TEST_F(ObjLayer, VariablesLearnTheirSectionsBankRun) {
    symbol_t* a = var("a", UNSIGNED_CHAR_TYPE, {fx::arr(200)}, STATIC_CLASS);
    symbol_t* b = var("b", UNSIGNED_CHAR_TYPE, {fx::arr(24)}, STATIC_CLASS);  // ends at 224: the first run
    symbol_t* c = var("c", UNSIGNED_CHAR_TYPE, {}, STATIC_CLASS);             // 225: a second run
    symbol_t* d = var("d", INT_TYPE);
    symbol_t* e = var("e", INT_TYPE);  // initialised: another section
    symbol_t* t = var("t", CHAR_TYPE, {fx::arr(3, ROM_LOCATION)}, STATIC_CLASS, ROM_LOCATION);
    list_t* e_init = init_list({bytes({1, 0})});
    EXPECT_TRUE(objVariable(a, nullptr));
    EXPECT_TRUE(objVariable(b, nullptr));
    objReserveVariable(c);
    EXPECT_TRUE(objVariable(d, nullptr));
    EXPECT_TRUE(objVariable(e, e_init));
    EXPECT_TRUE(objVariable(t, nullptr));
    EXPECT_TRUE(objVariable(c, nullptr));
    finish();
    list_free(e_init, nullptr);

    for (symbol_t* s : {a, b, c, d, e}) ASSERT_TRUE(s->knowSection && s->scnName) << s->name;
    EXPECT_FALSE(t->knowSection);
    EXPECT_STREQ(a->scnName, b->scnName);
    EXPECT_STRNE(b->scnName, c->scnName);
    EXPECT_STREQ(c->scnName, d->scnName);
    EXPECT_STRNE(a->scnName, e->scnName);
    EXPECT_STRNE(c->scnName, e->scnName);

    coff_t* cf = read_object();
    ASSERT_NE(cf, nullptr);
    std::map<std::string, uint32_t> value;
    for (uint32_t i = 0; i < cf->cFileHdr.f_nsyms; i += 1u + cf->cSymbol[i].n_numaux)
        value[coff_getSymbolName(cf, &cf->cSymbol[i])] = cf->cSymbol[i].n_value;
    EXPECT_EQ(value.at("c"), 224u);
    EXPECT_EQ(value.at("d"), 225u);
    EXPECT_EQ(cf->cSection[2].cScnHdr.s_size, 227u);
    coff_free(cf);
}

TEST_F(ObjLayer, InitialisersThatRunShortAreReported) {
    symbol_t* v = var("short_v", UNSIGNED_LONG_TYPE);
    list_t* init = init_list({bytes({1, 2}), bytes({3})});
    const unsigned before = get_error_count();
    auto lines = fx::reports([&] { EXPECT_TRUE(objVariable(v, init)); });
    list_free(init, nullptr);
    EXPECT_EQ(get_error_count(), before + 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0: objlayer: insufficient initializer data for 'short_v'");
}

// ---------------------------------------------------------------------------
// Sections.

TEST_F(ObjLayer, SectionRequestsMustMatchTheDefinition) {
    struct row {
        const char* name;
        section_type_t t;
        int shared, overlay, isAbs;
        unsigned address;
        unsigned error;  // 0: accepted
    } rows[] = {
        {"fixed", SCN_UDATA, 0, 0, 1, 0x120, 0},     // made absolute
        {"fixed", SCN_UDATA, 0, 0, 0, 0, 0},         // selected again without an address
        {"fixed", SCN_UDATA, 0, 0, 1, 0x120, 1081},  // an address only at definition
        {"fixed", SCN_IDATA, 0, 0, 0, 0, 1085},     {"fixed", SCN_UDATA, 1, 0, 0, 0, 1084},
        {"fixed", SCN_UDATA, 0, 1, 0, 0, 1083},     {"", SCN_UDATA, 0, 0, 0, 0, 0},  // the default again
        {nullptr, SCN_CODE, 0, 0, 0, 0, 0},         {".udata_t.o", SCN_UDATA, 0, 0, 1, 0x200, 1081},
        {"shared_ov", SCN_UDATA, 1, 1, 0, 0, 0},    {"shared_ov", SCN_UDATA, 1, 1, 0, 0, 0},
        {"shared_ov", SCN_UDATA, 0, 1, 0, 0, 1084},
    };
    for (const row& r : rows) {
        unsigned error = 99;
        EXPECT_EQ(objSection(r.name, r.t, r.shared, r.overlay, r.isAbs, r.address, &error), r.error == 0)
            << (r.name ? r.name : "(null)");
        EXPECT_EQ(error, r.error) << (r.name ? r.name : "(null)");
    }

    // Inside a function no section changes.
    symbol_t* f = function("f");
    ASSERT_TRUE(objFunctionBegin(f));
    unsigned error = 0;
    EXPECT_FALSE(objSection("other", SCN_CODE, 0, 0, 0, 0, &error));
    EXPECT_EQ(error, 1082u);
    ASSERT_TRUE(objFunctionEnd());

    // An absolute section's counter starts at its address.
    ASSERT_TRUE(objSection("fixed", SCN_UDATA, 0, 0, 0, 0, &error));
    symbol_t* a = var("a", UNSIGNED_CHAR_TYPE);
    symbol_t* b = var("b", UNSIGNED_TYPE);
    ASSERT_TRUE(objVariable(a, nullptr));
    ASSERT_TRUE(objVariable(b, nullptr));
    finish();
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->cFileHdr.f_nscns, 6u);
    const scnhdr& fixed = c->cSection[4].cScnHdr;
    EXPECT_EQ(coff_getSectionName(c, &fixed), "fixed");
    EXPECT_EQ(fixed.s_paddr, 0x120u);
    EXPECT_EQ(fixed.s_size, 3u);
    EXPECT_TRUE(isScnAbs(&fixed));
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < c->cFileHdr.f_nsyms; i += 1u + c->cSymbol[i].n_numaux)
        if (c->cSymbol[i].n_scnum == 5) {
            const uint32_t value = c->cSymbol[i].n_value;  // packed: copied, not bound
            values.push_back(value);
        }
    EXPECT_EQ(values, (std::vector<uint32_t>{0x120, 0x121}));
    coff_free(c);
}

// ---------------------------------------------------------------------------
// Internal diagnostics end the compilation and leave no object.

// A label used before its definition, defined, and freed once its function
// is written: a symbol made later may get its record, and stay undefined to
// the end.  The undefined symbols are listed in the order of their own first
// use, not of the first use of whatever record had their address before.
TEST_F(ObjLayer, UndefinedSymbolsAreListedByTheirOwnFirstUseWhenARecordIsReused) {
    symbol_t* f = function("f");
    symbol_t* g = function("g");
    symbol_t* early = function("early_ext");
    symbol_t* record = label("ahead");
    add_functionbegin(f);
    ref(GOTO, record, 0, RELOCT_GOTO);  // a forward jump: pending until the label
    ref(CALL, early, 0, RELOCT_CALL);
    add_label(record, nullptr);
    op(RETURN);
    add_functionend(f);
    send_list();

    // The label's record now holds another symbol, never defined here.
    symbol_t* late = function("late_ext");
    free_declarator_list(record->declarator_list);
    *record = *late;
    late->declarator_list = nullptr;
    add_functionbegin(g);
    ref(CALL, record, 0, RELOCT_CALL);
    op(RETURN);
    add_functionend(g);
    send_list();

    finish();
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    std::vector<std::string> undefined;
    for (uint32_t i = 0; i < c->cFileHdr.f_nsyms; i += 1u + c->cSymbol[i].n_numaux)
        if (c->cSymbol[i].n_scnum == 0) undefined.push_back(coff_getSymbolName(c, &c->cSymbol[i]));
    EXPECT_EQ(undefined, (std::vector<std::string>{"early_ext", "late_ext"}));
    coff_free(c);
}

TEST_F(ObjLayer, AFunctionDefinedTwiceIsFatal) {
    symbol_t* f = function("twice");
    ASSERT_TRUE(objFunctionBegin(f));
    ASSERT_TRUE(objFunctionEnd());
    testing::internal::CaptureStdout();
    EXPECT_THROW(objFunctionBegin(f), compile_abort_tag);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "153: -internal- objFunctionBegin() - function 'twice' is multiply defined."),
              std::string::npos);
}

TEST_F(ObjLayer, AnUnresolvedStaticReferenceIsFatalAndWritesNothing) {
    symbol_t* f = function("caller");
    symbol_t* helper = function("helper", STATIC_CLASS);
    add_functionbegin(f);
    ref(CALL, helper, 0, RELOCT_CALL);
    add_functionend(f);
    send_list();
    ASSERT_TRUE(objSourceFileEnd());
    testing::internal::CaptureStdout();
    EXPECT_THROW(objWrite(), compile_abort_tag);
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("151: -internal- populateExternalReferences() - symbol 'helper'"),
        std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir));
}

// ---------------------------------------------------------------------------
// The file.

// With SOURCE_DATE_EPOCH two compilations give the same bytes, stamped with it.
TEST_F(ObjLayer, SourceDateEpochMakesObjectsReproducible) {
    setenv("SOURCE_DATE_EPOCH", "1234567890", 1);
    std::string first;
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            objFree();
            ASSERT_TRUE(objInit(object.c_str(), _ZK16, ZK121));
            ASSERT_TRUE(objSourceFileBegin("/src/t.c", 0));
        }
        symbol_t* v = var("v", INT_TYPE);
        ASSERT_TRUE(objVariable(v, nullptr));
        finish();
        if (run == 0) first = read_bytes(object);
    }
    const std::string second = read_bytes(object);
    EXPECT_EQ(first, second);
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cFileHdr.f_timdat, 1234567890u);
    coff_free(c);
}

TEST_F(ObjLayer, AMalformedSourceDateEpochIsNotUsed) {
    setenv("SOURCE_DATE_EPOCH", "12abc", 1);
    auto lines = fx::reports([&] { finish(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SOURCE_DATE_EPOCH '12abc' is not a time stamp; the current time is used");
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->cFileHdr.f_timdat, 1600000000u);
    coff_free(c);
}

// The image goes to a temporary file that is renamed over the target: an
// older object is replaced whole and no temporary file stays behind.
TEST_F(ObjLayer, WritingReplacesTheObjectAndLeavesNothingElse) {
    std::ofstream(object) << "an older object";
    finish();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"t.o"});
    coff_t* c = read_object();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cFileHdr.f_nscns, 4u);
    coff_free(c);
    EXPECT_EQ(fs::status(object).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST_F(ObjLayer, AFailedWriteIsAnErrorAndLeavesNoFile) {
    const fs::path missing = dir / "no-such-dir" / "t.o";
    ASSERT_TRUE(objInit(missing.c_str(), _ZK16, ZK121));
    const unsigned before = get_error_count();
    bool written = true;
    testing::internal::CaptureStdout();
    written = objWrite();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(written);
    EXPECT_EQ(get_error_count(), before + 1);
    // The reason, and no source line: the whole output failed.
    EXPECT_EQ(out, "Error: unable to write object file '" + missing.string() + "': No such file or directory\n");
    EXPECT_TRUE(fs::is_empty(dir));
}

// An object name near the system's limit of 255 characters still gets its
// file: the file is made under a short name of its own and renamed.  A
// longer one is refused with the system's reason.
TEST_F(ObjLayer, LongObjectNamesAreWrittenOrRefusedWithTheReason) {
    const fs::path near_limit = dir / (std::string(250, 'o') + ".o");
    ASSERT_TRUE(objInit(near_limit.c_str(), _ZK16, ZK121));
    EXPECT_TRUE(objWrite());
    EXPECT_TRUE(fs::is_regular_file(near_limit));
    const fs::path too_long = dir / (std::string(300, 'o') + ".o");
    ASSERT_TRUE(objInit(too_long.c_str(), _ZK16, ZK121));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(objWrite());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: unable to write object file '" + too_long.string() + "': File name too long\n");
}

TEST_F(ObjLayer, TheStringTableTraceShowsEveryAddition) {
    DumpStringTable = 1;
    symbol_t* v = var("a_long_name", INT_TYPE);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(objVariable(v, nullptr));
    std::string out = testing::internal::GetCapturedStdout();
    DumpStringTable = 0;
    // The section names (".code_t.o" ...) and the file name came first.
    EXPECT_EQ(out, "AddCoffString:\toffset:58\ta_long_name\n");
}

}  // namespace
