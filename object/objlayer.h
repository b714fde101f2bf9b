#pragma once
// Object layer: functions, data, sections and symbols into the object image.
//
// Driven by calls in source order: the driver opens and closes it, the
// preprocessor reports included files and section and listing pragmas, the
// front end hands over variables and, record by record, the instruction list
// of each function.  objWrite lays the image out and writes it.
#include "object/coffutil.h"  // section_type_t
#include "proctbl.h"

struct tag_symbol;
struct tag_SUEdef;
struct list_tag;
struct instruction_tag;

extern int DumpStringTable;  // trace each string-table addition on standard output

// False when the path is null or longer than 256 characters.  Makes the
// four default sections (code, initialised, uninitialised and ROM data).
bool objInit(const char* objfilepath, inst_set_t instSet, proc_type_t procType);
void objFree();

// The longest source file name recorded; a longer one is shortened to its
// last characters behind "...".
enum { OBJ_FILE_NAME_MAX = 255 };

// ".file" and ".eof" around every source file; false for an end without a
// file open.
bool objSourceFileBegin(const char* filename, int includedAtLine);
bool objSourceFileEnd();
void objListing(int enabled, int line);

// Selects (and makes on first use) the section that items of kind `t` go to
// from now on; a null or empty name is the default section of that kind.
// False with *errorCode set (1081-1085) when the request contradicts the
// section's definition or comes inside a function.
bool objSection(const char* scnName, section_type_t t, int isShared, int isOverlay, int isAbs, unsigned absAddr,
                unsigned* errorCode);

// The current data section of kind `t` (initialised or not) is read and
// written by its bank number: the object records the bank for the linker.
// False with *errorCode 1151 when the section was given another bank.
bool objSectionGprBank(section_type_t t, unsigned bank, unsigned* errorCode);

// The function takes `bytes` of the software stack itself (automatic
// locals, and arguments it pushes): recorded for the linker's depth check.
void objFunctionFrame(const struct tag_symbol* fsym, unsigned bytes);

// The section that items of kind `t` go to now, and a return to one such:
// a variable placed after its declaration goes to the section that was
// current where it was declared.
unsigned objCurrentSection(section_type_t t);
void objReturnToSection(section_type_t t, unsigned section);

// The function writer's calls, in the order of the instruction list.
bool objFunctionBegin(struct tag_symbol* sym);
bool objFunctionEnd();
bool objBlockBegin();
bool objBlockEnd();
bool objLabel(struct tag_symbol* sym);
bool objInstruction(const struct instruction_tag* inst);
// Whether a relocation still waits for the symbol's definition.
bool objReferencePending(const struct tag_symbol* sym);

// Places and describes a variable; `init` (initvalue_t entries) is null for
// a variable without initialiser.  A symbol that only refers to storage
// elsewhere (reference_flag) and a function get nothing here, and a symbol
// already handed over is not placed twice.
//
// Each variable placed in a data section (RAM, not ROM) learns the section's
// bank run it lies in (`knowSection`, with `scnName` naming section and run):
// the linker places a run whole in one bank (regmap.h), so the code may
// select one object's bank for all the objects of its run.
bool objVariable(struct tag_symbol* sym, struct list_tag* init);
// Places a variable without initial data in the current uninitialised-data
// section now, before the code that uses it is generated; objVariable
// describes it later at that place.
void objReserveVariable(struct tag_symbol* sym);
// Describe a structure, union or enumeration definition, or a typedef, once
// per scope.
bool objSUEdef(struct tag_SUEdef* def);
bool objTypedef(struct tag_symbol* def);

// Builds the tables and writes the object file: into a temporary file beside
// it, renamed over the target only when the whole image was written.  A
// failure is reported as an error and leaves no object file.  The time stamp
// is the environment's SOURCE_DATE_EPOCH when that is set.
bool objWrite();

// Everything released and the string-table trace off, for a new compilation
// in the same process (a compilation abandoned mid-way never reaches objFree).
void objReset();
