#pragma once
// The linker's core: combines object files into a program image (Intel HEX)
// and a map, as tools/README.md describes them.
//
// lnk_link reads every object with the hardened object reader (and, from
// libraries, the members that resolve references: library.h), places the
// sections, resolves the symbols, defines what the linker owns (the
// special-function registers, the math library's registers and routine
// stand-ins, the software stack `_stack`), generates the start-up routine,
// applies the relocations and writes the two files.  Any error leaves neither
// file behind, not even one from an earlier run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "proctbl.h"
#include "regmap.h"
#include "tools/tavlink/library.h"

// Memory of one processor model, from the processor table.  Program memory
// is counted in words; data memory in GPR banks of 0x100 addresses each
// (0x20..0xFF banked, 0x1A..0x1F unbanked, shared by all banks).
typedef proc_model_t lnk_model_t;

// The model record of a ZK16 processor, or null for any other value.
const lnk_model_t* lnk_model(proc_type_t proc);

// Program-memory layout.
enum : uint32_t {
    LNK_RESET_VECTOR = 0x0000,
    LNK_FIRST_CODE = 0x0028,  // after the interrupt vectors
    LNK_PAGE_WORDS = 0x2000,  // CALL and GOTO reach within one page of this size
};
// The interrupt vectors; each holds RETFIE unless a section claims the word.
extern const uint32_t lnk_interruptVectors[4];

// Data-memory layout (low byte of a full address).
enum : uint32_t {
    LNK_UNBANKED_FIRST = ZK16_SHARED_GPR_FIRST,
    LNK_BANKED_FIRST = ZK16_BANKED_GPR_FIRST,
    LNK_BANK_SIZE = ZK16_BANK_SIZE,
};

// A data section larger than a bank is cut into runs (regmap.h's rule): a
// run takes the section's objects in offset order while they fit one bank's
// GPR bytes, and lies whole in one bank.  `offsets` are the objects' start
// offsets, sorted and distinct; `units` the section's size.  A section no
// larger than a bank is one run.
struct lnk_run_t {
    uint32_t offset, length;
};
std::vector<lnk_run_t> lnk_bankRuns(const std::vector<uint32_t>& offsets, uint32_t units);

typedef struct lnk_options_tag {
    proc_type_t proc = ZK121;
    std::string output;               // the image
    std::string map;                  // the map; empty: beside the image as NAME.map
    std::vector<std::string> inputs;  // object files and libraries, in command-line order
    lnk_libraries_t libraries;        // -L, -l and the default libraries
    // Data sections by name placed in a given GPR bank (-b NAME=N), over
    // the bank their objects record (a section pragma's "gpr N").
    std::map<std::string, unsigned> banks;
    // -s N: the software stack's bytes for frames (the pointer byte comes on
    // top); -1: the largest free run the stack may take.
    int stackSize = -1;
} lnk_options_t;

// What a link used of the part's memory: tavlink's memory summary, which
// the map always holds and --summary prints.
typedef struct lnk_usage_tag {
    struct part_t {
        uint32_t used = 0, total = 0;  // words (program) or bytes (data)
    };
    part_t program;             // every word the image holds, vectors included
    std::vector<part_t> pages;  // the same per page of LNK_PAGE_WORDS words
    std::vector<part_t> banks;  // GPR bytes per bank (0x20..0xFF of each)
    part_t unbanked;            // the GPR bytes every bank sees
    uint32_t stackAddress = 0;  // the software stack: its pointer, then its frames
    uint32_t stackSize = 0;     // bytes, the pointer's included; 0: none
    enum depth_t { kDepthNone, kDepthUnknown, kDepthKnown };
    depth_t depthState = kDepthNone;  // none: no function of main's call graph is known
    uint32_t stackDepth = 0;          // the worst case, bytes for frames, when known
    std::string depthWhy;             // what makes the depth unknown
} lnk_usage_t;

// The summary's lines, each beginning "memory ": program words used and
// free (per page when the part has several), data bytes per GPR bank and
// of the unbanked bytes, the software stack's size and worst-case depth.
std::string lnk_usageText(const lnk_usage_t& usage);

// The map's path for an image path: the extension (if any) replaced by ".map".
std::string lnk_defaultMapPath(const std::string& image);

// Links.  On failure returns false and stores every message (one a line) in
// *error; neither output file exists afterwards, except when the command
// line itself is refused: an output name that holds anything but a regular
// file (a device, a directory, a pipe, a symbolic link), an input that is
// also an output, the image and the map as one file.  Such a refusal
// touches no file.  Files are compared by identity (device and inode), not
// by spelling.
// *usage (when given) receives what a successful link used.
bool lnk_link(const lnk_options_t& options, std::string* error, lnk_usage_t* usage = nullptr);

// Removes the temporary files that a link is writing, if any; safe to call
// from a signal handler (tavlink calls it on SIGINT, SIGTERM and SIGHUP).
void lnk_removeTemporaries();
