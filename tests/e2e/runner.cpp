// End-to-end runner: every *.case file under the cases directory is one test.
//
// A case file is a header followed by sections.  Header lines (before the first
// section) are comments starting with '#' or settings:
//   args: /W3 prog.c          arguments for tavcc; 'single quotes' group words
//   env: NAME=value           an environment variable for the run (repeatable)
//   tool: tavdump             run another built program instead of tavcc
// Sections start with a line "--- KIND [NAME] [nonl]" and run to the next one:
//   --- file NAME             written into the run's fresh directory first
//   --- stdout                expected standard output, exactly
//   --- stderr                expected standard error, exactly
//   --- status                expected exit status (a number; default 0)
//   --- errfile NAME          expected content of a file after the run
//   --- exists                names (one per line) that must exist afterwards
//   --- absent                names (one per line) that must not exist afterwards
//   --- dump NAME             expected tavdump output for an object file
// "nonl" drops the final newline of a text section.  In expected texts and in
// args, $DIR stands for the run's directory.
//
// With TAVCC_UPDATE_GOLDEN set, a listing case (its args hold /S) has its
// stdout section rewritten from the run (scripts/refresh-golden.sh); every
// other expectation is still only compared.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Section {
    std::string kind, name, text;
};

struct Case {
    std::string path;
    std::vector<std::string> args, env;
    std::string tool = "tavcc";
    std::vector<Section> sections;
};

std::string read_file(const fs::path& p, bool* ok = nullptr) {
    std::ifstream in(p, std::ios::binary);
    if (ok) *ok = static_cast<bool>(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool in_word = false, quoted = false;
    for (char c : s) {
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                cur += c;
        } else if (c == '\'') {
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t') {
            if (in_word) out.push_back(cur);
            cur.clear();
            in_word = false;
        } else {
            cur += c;
            in_word = true;
        }
    }
    if (in_word) out.push_back(cur);
    return out;
}

Case parse_case(const fs::path& path) {
    Case c;
    c.path = path.string();
    std::istringstream in(read_file(path));
    std::string line;
    Section* cur = nullptr;
    bool nonl = false;
    auto close = [&] {
        if (cur && nonl && !cur->text.empty() && cur->text.back() == '\n') cur->text.pop_back();
    };
    while (std::getline(in, line)) {
        if (line.rfind("--- ", 0) == 0) {
            close();
            auto words = split_words(line.substr(4));
            Section s;
            s.kind = words.empty() ? "" : words[0];
            nonl = !words.empty() && words.back() == "nonl";
            if (words.size() > 1 && words[1] != "nonl") s.name = words[1];
            c.sections.push_back(s);
            cur = &c.sections.back();
        } else if (cur) {
            cur->text += line + "\n";
        } else if (line.rfind("args:", 0) == 0) {
            c.args = split_words(line.substr(5));
        } else if (line.rfind("env:", 0) == 0) {
            auto w = split_words(line.substr(4));
            if (!w.empty()) c.env.push_back(w[0]);
        } else if (line.rfind("tool:", 0) == 0) {
            auto w = split_words(line.substr(5));
            if (!w.empty()) c.tool = w[0];
        }
    }
    close();
    return c;
}

std::string subst(std::string s, const std::string& dir) {
    for (size_t p; (p = s.find("$DIR")) != std::string::npos;) s.replace(p, 4, dir);
    return s;
}

std::string tool_path(const std::string& tool) {
    if (tool == "tavcc") return TAVCC_EXE;
#ifdef TAVDUMP_EXE
    if (tool == "tavdump") return TAVDUMP_EXE;
#endif
    return "";
}

// Runs a program in `dir`, capturing both streams into files there.
int run(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env,
        const fs::path& dir, const fs::path& out, const fs::path& err) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int n = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        dup2(n, 0);
        for (const auto& kv : env) putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty()) out.push_back(l);
    return out;
}

// A listing case: the compiler's instruction listing is its standard output.
bool is_listing(const Case& c) { return std::find(c.args.begin(), c.args.end(), "/S") != c.args.end(); }

// Replaces the text of the case file's (first) stdout section by `text`,
// the run's directory written back as $DIR.  False when the section is
// missing or the text's final newline does not fit the section's form.
bool rewrite_stdout(const std::string& path, std::string text, const std::string& dir) {
    for (size_t p = 0; !dir.empty() && (p = text.find(dir, p)) != std::string::npos; p += 4)
        text.replace(p, dir.size(), "$DIR");
    const std::string file = read_file(path);
    size_t head = file.find("\n--- stdout");
    if (head == std::string::npos) return false;
    head += 1;
    const size_t body = file.find('\n', head);
    if (body == std::string::npos) return false;
    const bool nonl = split_words(file.substr(head + 4, body - head - 4)).back() == "nonl";
    if (!nonl && !text.empty() && text.back() != '\n') return false;
    if (nonl) text += "\n";
    size_t end = file.find("\n--- ", body);
    end = end == std::string::npos ? file.size() : end + 1;
    std::ofstream(path, std::ios::binary) << file.substr(0, body + 1) + text + file.substr(end);
    return true;
}

class E2E : public ::testing::TestWithParam<std::string> {};

TEST_P(E2E, Case) {
    ASSERT_TRUE(fs::is_regular_file(GetParam())) << "no case file " << GetParam();
    Case c = parse_case(GetParam());
    std::string exe = tool_path(c.tool);
    if (exe.empty()) GTEST_SKIP() << "tool not built: " << c.tool;

    char tmpl[] = "/tmp/tavcc-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = fs::canonical(tmpl);
    fs::path io = fs::path(tmpl).concat(".io");
    fs::create_directories(io);
    std::string d = dir.string();

    for (const auto& s : c.sections) {
        if (s.kind != "file") continue;
        fs::path p = dir / s.name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << s.text;
    }

    std::vector<std::string> args;
    for (const auto& a : c.args) args.push_back(subst(a, d));
    std::vector<std::string> env;
    for (const auto& e : c.env) env.push_back(subst(e, d));
    int status = run(exe, args, env, dir, io / "stdout", io / "stderr");

    if (getenv("TAVCC_UPDATE_GOLDEN") && is_listing(c)) {
        const std::string got = read_file(io / "stdout");
        EXPECT_TRUE(rewrite_stdout(c.path, got, d)) << "cannot refresh the stdout section of " << c.path;
        for (auto& s : c.sections)
            if (s.kind == "stdout") s.text = got;
    }

    int want_status = 0;
    for (auto& s : c.sections) {
        if (s.kind == "stdout") {
            EXPECT_EQ(read_file(io / "stdout"), subst(s.text, d)) << "standard output";
        } else if (s.kind == "stderr") {
            EXPECT_EQ(read_file(io / "stderr"), subst(s.text, d)) << "standard error";
        } else if (s.kind == "status") {
            want_status = std::atoi(s.text.c_str());
        } else if (s.kind == "errfile") {
            bool ok = false;
            std::string got = read_file(dir / s.name, &ok);
            EXPECT_TRUE(ok) << s.name << " was not written";
            EXPECT_EQ(got, subst(s.text, d)) << "content of " << s.name;
        } else if (s.kind == "exists" || s.kind == "absent") {
            for (const auto& n : lines_of(s.text))
                EXPECT_EQ(fs::exists(dir / n), s.kind == "exists")
                    << n << (s.kind == "exists" ? " is missing" : " should not exist");
        } else if (s.kind == "dump") {
            std::string dump = tool_path("tavdump");
            if (dump.empty()) {
                ADD_FAILURE() << "tavdump is not built";
                continue;
            }
            run(dump, {s.name}, {}, dir, io / "dump", io / "dumperr");
            EXPECT_EQ(read_file(io / "dump"), subst(s.text, d)) << "tavdump " << s.name;
        } else if (s.kind != "file") {
            ADD_FAILURE() << "unknown section kind '" << s.kind << "'";
        }
    }
    EXPECT_EQ(status, want_status) << "exit status; stderr was:\n" << read_file(io / "stderr");

    if (!HasFailure()) {
        fs::remove_all(dir);
        fs::remove_all(io);
    } else {
        std::cerr << "kept run directory " << d << "\n";
    }
}

// TAVCC_E2E_CASE names one case file to run alone; otherwise every case runs.
std::vector<std::string> all_cases() {
    if (const char* one = getenv("TAVCC_E2E_CASE")) return {one};
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(TAVCC_E2E_CASES))
        if (e.path().extension() == ".case") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string case_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string rel = fs::relative(info.param, TAVCC_E2E_CASES).replace_extension().string();
    for (char& ch : rel)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return rel;
}

INSTANTIATE_TEST_SUITE_P(Cases, E2E, ::testing::ValuesIn(all_cases()), case_name);

}  // namespace
