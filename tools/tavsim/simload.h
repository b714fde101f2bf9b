#pragma once
// Loading a program: the Intel HEX image of program memory and the map
// written beside it (tools/README.md describes both).  A damaged image or
// map is refused with a message naming the file and line, and the machine
// is left as it was: nothing is half-loaded.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "simcore.h"

// Reads an image's text into m's program memory.  name is the file name
// used in messages.  Refuses a text longer than SIM_MAX_IMAGE_BYTES, bad
// checksums, malformed lines, unknown record
// types, a word given only in part or twice, data beyond the model's
// program memory, and a file without its end record.
bool simLoadHex(sim_machine_t* m, const std::string& text, const std::string& name, std::string* error);

struct sim_symbol_t {
    std::string name;
    bool program;      // program memory (words) or data memory (bytes)
    unsigned address;  // word address, or full data address
    unsigned size;
};

struct sim_map_t {
    std::vector<sim_symbol_t> symbols;
    std::unordered_map<std::string, size_t> byName;          // index into symbols (the first)
    std::unordered_set<std::string> ambiguous;               // names listed more than once
    std::vector<std::pair<std::string, unsigned>> standins;  // name, address
};

// Parses a map's text.  Numbers are hexadecimal with 0x, else decimal
// (010 is ten).  Refuses a text longer than SIM_MAX_MAP_BYTES, malformed
// lines of the known keywords, numbers that do not parse, and a stand-in listed twice; lines with other
// keywords are skipped.  A symbol name may be listed more than once (file-
// local symbols of different functions or objects share names); such a name
// is ambiguous and names no library register.
bool simReadMap(const std::string& text, const std::string& name, sim_map_t* map, std::string* error);

// Applies the map to m: the library registers' addresses and the
// stand-ins.  Refuses a stand-in of a routine the simulator does not know,
// one outside the model's program memory, one whose registers the map does
// not define, and symbols outside the model's memory.
bool simApplyMap(sim_machine_t* m, const sim_map_t& map, const std::string& name, std::string* error);

// The largest image and map read.  The largest model has 0x10000 program
// words, 128 KiB: as Intel HEX with one data byte a record and CRLF line
// ends (the least dense form in use) that takes 15 characters a byte, under
// 2 MiB; the limit is twice that.  A map lists a symbol once: a `symbol`
// line of 240 characters for each of the largest model's 0x10000 program
// words and 0x1000 data addresses comes to 16 MiB.
enum : size_t {
    SIM_MAX_IMAGE_BYTES = 4u << 20,
    SIM_MAX_MAP_BYTES = 16u << 20,
};

// Reads a whole file, or its first limit + 1 bytes when it is longer (which
// simLoadHex and simReadMap then refuse as too large): an endless device
// such as /dev/zero is not taken in whole.  A pipe that no program writes to
// reads as empty (it is not waited for).  False, with the reason in *error,
// when the file cannot be read or is a directory.
bool simReadFile(const std::string& path, size_t limit, std::string* text, std::string* error);
