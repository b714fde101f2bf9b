#include "driver/main.h"
#include "driver/pipeline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "codegen/mathzk.h"
#include "codegen/genbranch.h"
#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/compare.h"
#include "frontend/conexpr.h"
#include "frontend/control.h"
#include "frontend/inter.h"
#include "preprocessor/cpp.h"
#include "preprocessor/cppexpr.h"
#include "frontend/cparse.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "object/objlayer.h"
#include "optimiser/optasm.h"
#include "optimiser/gzkopt.h"
#include "preprocessor/include.h"
#include "preprocessor/macro.h"
#include "preprocessor/scan.h"

namespace {

const char* _source_file_name = nullptr;
const char* _object_file_name = nullptr;
const char* _error_file_name = nullptr;
list_t* define_list = nullptr;
bool quiet_flag = false;
proc_type_t proc = ZK121;

// File names kept for the whole run.
std::string sfile, ofile, efilename, basefilename, shown_name;
bool object_written = false;  // this run wrote ofile

bool _ends_with(const char* s, const char* tail) {
    size_t n = strlen(s), m = strlen(tail);
    return n >= m && strcmp(s + n - m, tail) == 0;
}

// The options whose text may itself be a path: /I<path>, /FO=<name>,
// /FE=<name>, and /D<name>=<text> (a macro name holds no "/").
bool _takes_path_text(const char* arg) {
    const char letter = static_cast<char>(toupper(static_cast<unsigned char>(arg[1])));
    if (letter == 'I') return true;
    if (letter == 'F') {
        const char which = static_cast<char>(toupper(static_cast<unsigned char>(arg[2])));
        return (which == 'O' || which == 'E') && arg[3] == '=';
    }
    if (letter == 'D') {
        const char* eq = strchr(arg + 2, '=');
        const char* slash = strchr(arg + 2, '/');
        return arg[2] != '\0' && (!slash || (eq && slash > eq));
    }
    return false;
}

// "/" and "-" both start options.  Here "/" also starts every absolute path:
// an argument naming an existing file is that file, and so is one that is
// no option taking a path but looks like a path (a further "/", or the
// default extension), so that "tavcc /home/me/proj/prog" compiles, and a
// mistyped path is reported as unopenable rather than ignored.
bool _is_option(const char* arg) {
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
    std::error_code ec;
    if (std::filesystem::is_regular_file(arg, ec)) return false;
    if (_takes_path_text(arg)) return true;
    return !(strchr(arg + 1, '/') || _ends_with(arg, ".c"));
}

bool _equals_nocase(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// The decimal number at the start of `s` (0 when there is none); huge
// numbers saturate instead of overflowing.
long _leading_number(const char* s) {
    long n = 0;
    for (; isdigit(static_cast<unsigned char>(*s)); s++) {
        if (n > 100000000L) return n;
        n = n * 10 + (*s - '0');
    }
    return n;
}

void _unrecognized(const char* shown) { printf("Unrecognized option '%s' ignored\n", shown); }

// True when `text` names a memory model, which is then selected.
bool _set_model(const char* text) {
    static const struct {
        const char* word;
        srange_t ram, rom;
        int model;
    } models[] = {
        {"s", NEAR_RANGE, NEAR_RANGE, 0},
        {"m", NEAR_RANGE, FAR_RANGE, 1},
        {"c", FAR_RANGE, NEAR_RANGE, 2},
        {"l", FAR_RANGE, FAR_RANGE, 3},
    };
    for (const auto& m : models)
        if (_equals_nocase(text, m.word)) {
            intSetDefaultRamRange(m.ram);
            intSetDefaultRomRange(m.rom);
            memory_model = m.model;
            return true;
        }
    return false;
}

// "/Ob-", "/Ob+" and "/Ob" style switches; true when `rest` was one of them.
bool _toggle(const char* rest, char letter, void (*setter)(int)) {
    if (tolower(static_cast<unsigned char>(rest[0])) != letter) return false;
    if (rest[1] == '\0' || (rest[1] == '+' && rest[2] == '\0'))
        setter(1);
    else if (rest[1] == '-' && rest[2] == '\0')
        setter(0);
    else
        return false;
    return true;
}

void _set_optimizer(const char* arg) {
    const char* rest = arg + 2;
    if (rest[0] == '\0') {
        // "enable all optimizations": every one, the assembly optimisers and
        // branch optimisation included.
        do_optimizer_flag = 1;
        set_context_optimization_flag(1);
        set_register_optimization_flag(1);
        set_remove_unreachable_code_flag(1);
        genSetRamPointerGPRonlyFlag(1);
        intSetLocalsStaticFlag(1);
        set_branch_optimizations_flag(1);
        return;
    }
    if (strcmp(rest, "-") == 0) {
        do_optimizer_flag = 0;
        return;
    }
    if (_toggle(rest, 'b', set_branch_optimizations_flag) || _toggle(rest, 'c', set_context_optimization_flag) ||
        _toggle(rest, 'r', set_register_optimization_flag) || _toggle(rest, 'u', set_remove_unreachable_code_flag) ||
        _toggle(rest, 'l', intSetLocalsStaticFlag))
        return;
    if (_equals_nocase(rest, "p")) {
        genSetRamPointerGPRonlyFlag(1);
        return;
    }
    _unrecognized(arg + 1);
}

std::string _strip(const char* s) {
    std::string t(s);
    size_t b = t.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return "";
    size_t e = t.find_last_not_of(" \t\r\n\f\v");
    return t.substr(b, e - b + 1);
}

// Returns false when an unknown processor ends option processing.
bool _set_processor(const char* arg) {
    const char* name;
    if (arg[2] == '=')
        name = arg + 3;
    else if (isDvsProcNameStart(static_cast<unsigned char>(arg[2])))
        name = arg + 2;
    else {
        printf("Expecting '=' after '-P', option ignored\n");
        return true;
    }
    std::string stripped = _strip(name);
    proc_type_t p;
    if (!convertDvsProcName(stripped.c_str(), &p)) {
        printf("Unknown processor '%s'\n", stripped.c_str());
        return false;
    }
    proc = p;
    return true;
}

char* _copy(const char* s, size_t n) {
    char* c = static_cast<char*>(malloc(n + 1));
    if (!c) post_error(100);
    memcpy(c, s, n);
    c[n] = '\0';
    return c;
}

void _add_define(const char* arg) {
    const char* rest = arg + 2;
    if (rest[0] == '\0' || rest[0] == '=') {  // a macro needs a name
        _unrecognized(arg + 1);
        return;
    }
    if (!define_list) {
        define_list = list_create(sizeof(cmd_define_t));
        if (!define_list) post_error(100);
    }
    cmd_define_t* d = static_cast<cmd_define_t*>(list_append(define_list));
    if (!d) post_error(100);
    const char* eq = strchr(rest, '=');
    d->name = _copy(rest, eq ? static_cast<size_t>(eq - rest) : strlen(rest));
    d->sub_text = eq ? _copy(eq + 1, strlen(eq + 1)) : nullptr;
}

void _free_define(void* item) {
    cmd_define_t* d = static_cast<cmd_define_t*>(item);
    free(d->name);
    free(d->sub_text);
}

// Processes one option.  Returns false when option processing must stop.
bool _process_option(const char* arg) {
    const char letter = static_cast<char>(toupper(static_cast<unsigned char>(arg[1])));
    switch (letter) {
    case '?': show_usage(); break;
    case 'H': show_usage(); exit(0);
    case 'I': add_to_include_path(arg + 2); break;
    case 'F': {
        const char which = static_cast<char>(toupper(static_cast<unsigned char>(arg[2])));
        if (which != 'O' && which != 'E') {
            _unrecognized(arg + 1);
        } else if (arg[3] != '=') {
            printf("Expecting '=' after '-f%c', option ignored\n", which == 'O' ? 'o' : 'e');
        } else if (which == 'O') {
            _object_file_name = arg + 4;
        } else {
            _error_file_name = arg + 4;
        }
        break;
    }
    case 'O': _set_optimizer(arg); break;
    case 'M':
        // A model that is none of s, m, c, l is no silent default.
        if (!_set_model(arg + 2)) _unrecognized(arg + 1);
        break;
    case 'P': return _set_processor(arg);
    case 'D': _add_define(arg); break;
    case 'W': {
        long n = _leading_number(arg + 2);
        if (n >= 1 && n <= 3)
            set_error_level(static_cast<int>(n));
        else
            printf("error level must be between 1 and 3. ignoring /w option\n");
        break;
    }
    case 'N':
        if (toupper(static_cast<unsigned char>(arg[2])) == 'W') {
            long n = _leading_number(arg + 3);
            if (n >= 1200)
                suppress_message(static_cast<unsigned>(n));
            else
                printf("error messages cannot be suppressed\n");
        } else {
            _unrecognized(arg);
        }
        break;
    case 'Q':
        if (arg[2] != '\0') _unrecognized(arg);
        break;
    case 'S':
        if (arg[2] == '\0' || strcmp(arg + 2, "1") == 0)
            emit_assembly_flag = 1;
        else if (strcmp(arg + 2, "2") == 0)
            emit_optimized_assembly_flag = 1;
        else
            _unrecognized(arg + 1);
        break;
    case 'T':
        if (_leading_number(arg + 2) == 1) DumpStringTable = 1;
        _set_model(arg + 2);
        break;
    case 'L': debug_lburg_flag = 1; break;
    case '-':  // "--fortify" and any other "--" text: accepted, no effect
        break;
    default: _unrecognized(arg + 1); break;
    }
    return true;
}

struct path_parts_t {
    std::string dir, base, ext;  // dir keeps its trailing separator
};

path_parts_t _split(const std::string& path) {
    path_parts_t p;
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) p.dir = path.substr(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        p.base = name;
    } else {
        p.base = name.substr(0, dot);
        p.ext = name.substr(dot);
    }
    return p;
}

std::string _join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Whether two names lead to one file: the same existing file (links
// included) or, for files not made yet, the same place.
bool _same_file(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    if (std::filesystem::equivalent(a, b, ec1) && !ec1) return true;
    auto ca = std::filesystem::weakly_canonical(a, ec1);
    auto cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

// A default file name: in the directory the compiler started in, written
// relative to the source file's directory (where the run works) when that is
// shorter.  A long starting directory then costs nothing in the common case
// of a source in it.
std::string _default_name(const std::string& start_dir, const std::string& work_dir, const std::string& name) {
    std::string absolute = _join(start_dir, name);
    if (work_dir.empty()) return absolute;
    std::string relative = std::filesystem::path(absolute).lexically_relative(work_dir).string();
    return !relative.empty() && relative.size() < absolute.size() ? relative : absolute;
}

// Refuses a file name that clashes with another the run uses: creating or
// deleting the one would destroy the other.  The error file cannot hold the
// report, so it goes to the console.
void _refuse_clash(const char* what, const std::string& name, const char* other) {
    yyerror("%s '%s' is the %s", what, name.c_str(), other);
    throw compile_abort_tag{};
}

// Deletes an old object file; only a file (or a link) goes, never a
// directory or a device that happens to bear the name.
void _remove_old_object(const std::string& name) {
    struct stat st;
    if (lstat(name.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) unlink(name.c_str());
}

// The source file's name as the run reads it: ".c" added when it has no
// extension.
std::string _source_name(const char* filename) {
    path_parts_t parts = _split(filename);
    return parts.ext.empty() ? parts.dir + parts.base + ".c" : std::string(filename);
}

// A run that fails before it compiles still removes the object an earlier
// run left under the name this one would have written: the /FO= name
// (relative to the source's directory, where the run works) or the default
// one in the starting directory.  Never the source itself, and only a file.
void _remove_stale_object(const char* filename, const char* oname) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return;
    std::filesystem::path source = cwd / _source_name(filename);
    std::filesystem::path object = oname ? source.parent_path() / oname : cwd / (_split(filename).base + ".o");
    if (_same_file(object.string(), source.string())) return;
    _remove_old_object(object.string());
}

void _initialize_compiler(const char* filename, const char* ename, const char* oname, proc_type_t processor,
                          list_t* defines) {
    intSetProcessor(processor);
    if (getInstSet(processor) != _ZK16) {
        _remove_stale_object(filename, oname);
        printf("Error: unsupported processor %s", getDvsProcName(processor));
        fflush(stdout);
        exit(-1);
    }

    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    path_parts_t parts = _split(filename);

    std::string source = _source_name(filename);
    shown_name = source;
    yyfilename = shown_name.c_str();

    sfile = source.empty() || source[0] == '/' ? source : _join(cwd, source);
    sfile = std::filesystem::path(sfile).lexically_normal().string();

    // The rest of the run works from the source file's directory.
    std::string source_dir = std::filesystem::path(sfile).parent_path().string();
    std::string work_dir;
    if (!source_dir.empty() && chdir(source_dir.c_str()) == 0) work_dir = std::filesystem::current_path(ec).string();
    // An unreachable directory shows up when the source cannot be opened.

    // Both sides physical, so ".." in a relative name means what it says.
    ofile = oname ? std::string(oname) : _default_name(cwd, work_dir, parts.base + ".o");
    basefilename = parts.base;
    efilename = ename ? std::string(ename) : _default_name(cwd, work_dir, parts.base + ".err");

    // Creating the error file truncates it and the old object file is
    // deleted below: neither may be the source, nor the other.
    if (_same_file(efilename, sfile)) _refuse_clash("error file", efilename, "source file");
    if (_same_file(ofile, sfile)) _refuse_clash("object file", ofile, "source file");
    if (_same_file(ofile, efilename)) _refuse_clash("object file", ofile, "error file");
    // Whatever fails from here on, no object of an earlier run survives it.
    _remove_old_object(ofile);
    if (error_init(efilename.c_str()) != 0) post_error(103, efilename.c_str());

    // Only a regular file is read: a directory would compile as an empty file
    // and pass for a success, a FIFO or a device would hang the run.
    yyin = open_source_file(sfile.c_str(), nullptr);
    if (!yyin) post_error(103, yyfilename);

    pipeline_install();
    yyinitparse(defines);
    init_codegen();
    initialize_math_libraries();
    if (!objInit(ofile.c_str(), getInstSet(processor), processor)) post_error(155);
    objSourceFileBegin(sfile.c_str(), 0);
}

void _uninitialize_compiler(unsigned obj_fail_flag) {
    uninit_codegen();
    if (obj_fail_flag == 0) {
        objSourceFileEnd();
        object_written = objWrite();
    }
    objFree();
    yyuninitparse();
    // Last, so that whatever the shut-down reports is kept in the error file;
    // it deletes the file when nothing was counted.
    error_uninit();
}

}  // namespace

bool is_quiet_option(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (strlen(a) == 2 && (a[0] == '/' || a[0] == '-') && (a[1] == 'q' || a[1] == 'Q')) return true;
    }
    return false;
}

void show_usage() {
    static const char* const rows[][2] = {
        {"/?,H", "this help screen"},
        {"/I<path>", "add 'path' to include path"},
        {"/FO=<name>", "object file name"},
        {"/FE=<name>", "error file name"},
        {"/O", "enable all optimizations"},
        {"/Ob[-+]", "disable*/enable branch optimization"},
        {"/Oc[-+]", "disable/enable* context optimization"},
        {"/Ol[-+]", "disable/enable* default static locals"},
        {"/Or[-+]", "disable/enable* register optimizer"},
        {"/Ou[-+]", "disable*/enable unreachable code removal"},
        {"/Op", "assume far ram pointers are to GPR"},
        {"/M{s*|m|c|l}", "set compiler memory model(1)"},
        {"/P=<processor>", "set processor (zk121 default)"},
        {"/D<macro>[=[<text>]]", "define a macro"},
        {"/W{1|2*|3}", "set warning level"},
        {"/NW<n>", "suppress message n"},
        {"/Q", "operate quietly"},
    };
    static const char* const footnotes[] = {
        "       '*' default",
        "       (1) s:  small model   (near ram, near rom)",
        "           m:  medium model  (near ram, far rom)",
        "           c:  compact model (far ram, near rom)",
        "           l:  large model   (far ram, far rom)",
    };
    printf("Syntax is: tavcc [options] file [options]\n");
    for (const auto& r : rows) printf("   %-24s%-40s\n", r[0], r[1]);
    for (const char* f : footnotes) printf("%-67s\n", f);
}

void signoff() {
    int level = get_error_level();
    if (level >= 1) printf("Errors:    %u\n", get_error_count());
    if (level >= 2) printf("Warnings:  %u\n", get_warning_count());
    if (level >= 3) printf("Messages:  %u\n", get_message_count());
}

int tavcc_main(int argc, char** argv) {
    quiet_flag = is_quiet_option(argc, argv);
    if (argc < 2) {
        show_usage();
        return 0;
    }

    // A run that ends on a fatal message or compiles nothing for an unknown
    // processor counts no error, yet must not pass for a success with a
    // build tool.
    bool failed = false;
    int exit_status = -1;
    error_set_abort_point(true);
    try {
        for (int i = 1; i < argc; i++) {
            const char* arg = argv[i];
            if (_is_option(arg)) {
                if (!_process_option(arg)) {
                    // An unknown processor compiles nothing; the rest of the
                    // line only says which object this run would have made.
                    for (i++; i < argc; i++) {
                        const char* rest = argv[i];
                        if (!_is_option(rest)) {
                            if (!_source_file_name) _source_file_name = rest;
                        } else if (toupper(static_cast<unsigned char>(rest[1])) == 'F' &&
                                   toupper(static_cast<unsigned char>(rest[2])) == 'O' && rest[3] == '=') {
                            _object_file_name = rest + 4;
                        }
                    }
                    if (_source_file_name) _remove_stale_object(_source_file_name, _object_file_name);
                    _source_file_name = nullptr;
                    failed = true;
                    break;
                }
            } else if (!_source_file_name) {
                _source_file_name = arg;
            } else {
                // A dropped input is a failed build, whatever the first one gives.
                driver_error(("Error: '" + std::string(arg) + "' ignored\n").c_str());
            }
        }
        if (_source_file_name) {
            _initialize_compiler(_source_file_name, _error_file_name, _object_file_name, proc, define_list);
            yyparse();
            _uninitialize_compiler(get_error_count());
        }
    } catch (const compile_abort_tag& abort) {
        // Abandoned: no object file.  Macro and include sources still open
        // are let go quietly; the error file stays when anything is in it.
        free_input_sources();
        error_uninit();
        failed = true;
        exit_status = abort.exit_status;
    }
    error_set_abort_point(false);

    if (yyin) {
        fclose(yyin);
        yyin = nullptr;
    }
    list_free(define_list, _free_define);
    define_list = nullptr;
    fflush(stdout);
    if (exit_status >= 0) return exit_status;

    if (!quiet_flag) signoff();
    // A listing or sign-off that did not reach standard output (a full disk,
    // a closed pipe) is a failed run, whatever was compiled.
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
        const int err = errno;
        fprintf(stderr, "tavcc: unable to write standard output: %s\n", err ? strerror(err) : "write error");
        failed = true;
    }
    unsigned errors = get_error_count();
    // A failed run leaves no object, also when the failure came after it was
    // written (the error file or standard output could not be written).
    if (object_written && (errors > 0 || failed)) _remove_old_object(ofile);
    object_written = false;
    return errors > 0 ? static_cast<int>(errors) : failed ? 1 : 0;
}

void tavcc_reset() {
    // The modules, consumers before what they use: the object layer and the
    // code generator hold symbols that the scopes own.
    objReset();
    genlayer_reset();
    genzk_reset();
    genx_reset();
    casezk_reset();
    genzkjmp_reset();
    optasm_reset();
    gzkResetLabelCounter();
    yyresetparse();
    pipeline_reset();
    function_reset();
    reset_control_stacks();
    inter_reset();
    compare_reset();
    conexpr_reset();
    intReset();
    pcode_reset();
    cpp_reset();
    cppexpr_reset();
    yyuninitlex();
    yyresetlex();
    macro_reset();
    clear_include_path();
    label_reset();
    error_reset();

    // The driver's own.
    if (yyin) fclose(yyin);
    yyin = nullptr;
    yyfilename = nullptr;
    _source_file_name = _object_file_name = _error_file_name = nullptr;
    list_free(define_list, _free_define);
    define_list = nullptr;
    quiet_flag = false;
    proc = ZK121;
    sfile.clear();
    ofile.clear();
    object_written = false;
    efilename.clear();
    basefilename.clear();
    shown_name.clear();
}
