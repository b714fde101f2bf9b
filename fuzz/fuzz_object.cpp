// libFuzzer target for the object reader: one input is one object file.  It
// goes through the reader from memory, then, when the reader takes it, through
// tavdump's printer and through the linker, which reads it again from a file
// as tavlink does.  Nothing is left behind: the linker's files live in a
// private directory that is emptied after every input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "object/coffdump.h"
#include "object/coffread.h"
#include "tools/tavlink/link.h"

namespace {

fuzz::scratch_dir* scratch = nullptr;
FILE* sink = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = new fuzz::scratch_dir("tavcc-fuzz-object");
    sink = fopen("/dev/null", "w");
    if (!sink) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!scratch) LLVMFuzzerInitialize(nullptr, nullptr);
    std::string error;
    coff_t* c = coff_readBuffer(data, size, "fuzz.o", &error);
    if (!c) {
        if (error.empty()) abort();  // a refusal always says why
        return 0;
    }
    coff_dump_options_t options{false};
    coff_dump(sink, c, &options);
    coff_free(c);

    const std::string input = scratch->path("in.o");
    if (!fuzz::write_file(input, data, size)) abort();
    lnk_options_t link;
    link.output = scratch->path("out.hex");
    link.inputs.push_back(input);
    if (!lnk_link(link, &error) && error.empty()) abort();  // a failed link always says why
    scratch->clear();
    return 0;
}
