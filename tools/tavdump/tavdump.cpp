// tavdump: prints an object file in plain text (see coffdump.h for the form).
//   tavdump [-t] OBJECT-FILE
// -t shows the file's time stamp, which is otherwise hidden so that dumps of
// the same object made at different times are equal.
// Exit status: 0 when dumped, 1 when the file cannot be read or is damaged or
// the dump cannot be written, 2 for a wrong command line.
#include <csignal>
#include <cstdio>

#include "object/coffdump.h"

int main(int argc, char** argv) {
    // A file-size limit on the dump makes a write fail (reported, status 1)
    // instead of killing tavdump.
    std::signal(SIGXFSZ, SIG_IGN);
    return coff_dump_main(argc, argv, stdout, stderr);
}
