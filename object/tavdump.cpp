// tavdump: prints an object file in plain text (see coffdump.h for the form).
//   tavdump [-t] OBJECT-FILE
// -t shows the file's time stamp, which is otherwise hidden so that dumps of
// the same object made at different times are equal.
// Exit status: 0 when dumped, 1 when the file cannot be read or is damaged,
// 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "object/coffdump.h"
#include "object/coffread.h"

int main(int argc, char** argv) {
    coff_dump_options_t options{};
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-t") == 0) {
            options.showTime = true;
        } else if (argv[i][0] != '-' && file == nullptr) {
            file = argv[i];
        } else {
            file = nullptr;
            break;
        }
    }
    if (file == nullptr) {
        std::fprintf(stderr, "usage: tavdump [-t] OBJECT-FILE\n");
        return 2;
    }
    std::string error;
    coff_t* c = coff_read(file, &error);
    if (c == nullptr) {
        std::fprintf(stderr, "tavdump: %s: %s\n", file, error.c_str());
        return 1;
    }
    coff_dump(stdout, c, &options);
    coff_free(c);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
