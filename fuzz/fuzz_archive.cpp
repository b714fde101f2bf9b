// libFuzzer target for the library reader: one input is one archive.  It
// goes through the archive reader from memory and each member it yields
// through the object reader; then through the linker as a library, which
// reads it again from a file as tavlink does (with no object naming main,
// the link fails, but only after the library has been read).  A refusal
// always says why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "object/coffread.h"
#include "tools/tavlink/archive.h"
#include "tools/tavlink/link.h"

namespace {

fuzz::scratch_dir* scratch = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = new fuzz::scratch_dir("tavcc-fuzz-archive");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!scratch) LLVMFuzzerInitialize(nullptr, nullptr);
    std::string error;
    std::vector<ar_member_t> members;
    if (!ar_readBuffer(data, size, &members, &error)) {
        if (error.empty()) abort();
        return 0;
    }
    for (const auto& m : members) {
        coff_t* c = coff_readBuffer(m.data.data(), m.data.size(), m.name.c_str(), &error);
        if (c == nullptr && error.empty()) abort();
        coff_free(c);
    }
    const std::string input = scratch->path("lib.a");
    if (!fuzz::write_file(input, data, size)) abort();
    lnk_options_t link;
    link.output = scratch->path("out.hex");
    link.inputs.push_back(input);
    if (!lnk_link(link, &error) && error.empty()) abort();
    scratch->clear();
    return 0;
}
