// Libraries: the archive format (round trips, every kind of damage) and
// linking member by member (what is taken, in which order, -L and -l).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "object/coffutil.h"
#include "tools/tavlink/archive.h"
#include "tools/tavlink/link.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- format

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(ArchiveFormat, RoundTrips) {
    const std::vector<std::vector<ar_member_t>> cases = {
        {},
        {{"a.o", bytesOf("x")}},                              // odd size: padded
        {{"b.o", {}}, {"c.o", bytesOf("\n\n`\n!<arch>\n")}},  // empty, header-like contents
        {{"fifteen-chars.o", bytesOf("15")},                  // the longest short name
         {"sixteen-chars..o", bytesOf("16")},                 // the shortest long one
         {"a-much-longer-member-name.o", bytesOf("long")},
         {"z.o", bytesOf("short after long")}},
    };
    for (const auto& members : cases) {
        std::vector<uint8_t> file;
        std::string err;
        ASSERT_TRUE(ar_format(members, &file, &err)) << err;
        EXPECT_EQ(file.size() % 2, 0u);
        std::vector<ar_member_t> back;
        ASSERT_TRUE(ar_readBuffer(file.data(), file.size(), &back, &err)) << err;
        ASSERT_EQ(back.size(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(back[i].name, members[i].name);
            EXPECT_EQ(back[i].data, members[i].data) << members[i].name;
        }
    }
}

TEST(ArchiveFormat, HeaderIsTheCommonLayout) {
    std::vector<uint8_t> file;
    std::string err;
    ASSERT_TRUE(ar_format({{"m.o", bytesOf("abc")}}, &file, &err));
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text,
              "!<arch>\n"
              "m.o/            0           0     0     644     3         `\n"
              "abc\n");
}

TEST(ArchiveFormat, RefusesNamesItCannotStore) {
    const std::vector<std::vector<ar_member_t>> cases = {
        {{"", bytesOf("x")}}, {{"a/b.o", {}}}, {{"a b.o", {}}}, {{"a\n.o", {}}}, {{"same.o", {}}, {"same.o", {}}},
    };
    for (const auto& members : cases) {
        std::vector<uint8_t> file;
        std::string err;
        EXPECT_FALSE(ar_format(members, &file, &err)) << members[0].name;
        EXPECT_FALSE(err.empty());
    }
}

// The other common spellings: a symbol index, a BSD name, a short name
// without its '/'.
TEST(ArchiveFormat, ReadsOtherSpellings) {
    auto header = [](const std::string& name, size_t size) {
        char h[61];
        std::snprintf(h, sizeof h, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", name.c_str(), "0", "0", "0", "644", size);
        return std::string(h, 60);
    };
    const std::string index(4, '\0'), bsdName = std::string("bsd-name.o") + std::string(2, '\0');
    const std::string file =
        "!<arch>\n" + header("/", 4) + index + header("#1/12", 15) + bsdName + "abc\n" + header("plain.o", 2) + "hi";
    std::vector<ar_member_t> back;
    std::string err;
    ASSERT_TRUE(ar_readBuffer(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &back, &err)) << err;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "bsd-name.o");
    EXPECT_EQ(std::string(back[0].data.begin(), back[0].data.end()), "abc");
    EXPECT_EQ(back[1].name, "plain.o");
    EXPECT_EQ(std::string(back[1].data.begin(), back[1].data.end()), "hi");
}

// Each damage gives its own message, and nothing is read outside the bytes.
TEST(ArchiveFormat, MalformedArchivesGiveAMessage) {
    std::vector<uint8_t> good;
    std::string err;
    ASSERT_TRUE(ar_format({{"a-long-member-name.o", bytesOf("abcd")}, {"b.o", bytesOf("xy")}}, &good, &err));
    const std::string g(good.begin(), good.end());
    const size_t table = 8, first = table + 60 + 22, second = first + 60 + 4;  // header offsets
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    auto with = [&](size_t at, const std::string& text) {
        std::string f = g;
        f.replace(at, text.size(), text);
        return f;
    };
    const std::vector<Case> cases = {
        {"empty file", "", "not an archive"},
        {"wrong magic", "!<arch!\n", "not an archive"},
        {"cut in a header", g.substr(0, second + 30), "truncated member header"},
        {"header end", with(second + 58, "`x"), "does not end with"},
        {"size not decimal", with(second + 48, "1x        "), "is not a decimal number"},
        {"size empty", with(second + 48, "          "), "is not a decimal number"},
        {"size past the end", with(second + 48, "99        "), "only 2 left"},
        {"long-name offset outside", with(first, "/999            "), "outside the table"},
        {"long name not ended", with(table + 60, "a-long-member-name.o\n\n"), "not ended by"},
        {"long-name reference not a number", with(first, "/x              "), "no long-name reference"},
        {"long name without a table", g.substr(0, 8) + g.substr(first), "no long-name table"},
        {"two long-name tables", g.substr(0, first) + g.substr(8, first - 8) + g.substr(first),
         "a second long-name table"},
        {"BSD name longer than contents", with(second, "#1/9            "), "a name of 9 bytes"},
        {"no name", with(second, "/               "), ""},  // a symbol index: skipped, not an error
        {"empty short name", with(second, "                "), "has no name"},
        {"control character in a name", with(second, "b\x01.o/          "), "not printable"},
    };
    for (const auto& c : cases) {
        std::vector<ar_member_t> back;
        err.clear();
        const bool ok = ar_readBuffer(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), &back, &err);
        if (*c.message == '\0') {
            EXPECT_TRUE(ok) << c.what << ": " << err;
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
    // Every prefix of a good archive is read or refused, and a read one
    // holds only whole members.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> part(good.begin(), good.begin() + n);
        std::vector<ar_member_t> back;
        if (ar_readBuffer(part.data(), part.size(), &back, &err)) {
            for (const auto& m : back) EXPECT_TRUE(m.name == "a-long-member-name.o" || m.name == "b.o");
        }
    }
}

// Damage anywhere: bytes overwritten at random places of a good archive
// (a fixed sequence, so a failure repeats) are read or refused, and a
// refusal always says why.
TEST(ArchiveFormat, RandomDamageIsReadOrRefused) {
    std::vector<uint8_t> good;
    std::string err;
    ASSERT_TRUE(ar_format({{"a-long-member-name.o", bytesOf("abcd")},
                           {"b.o", bytesOf("xyz")},
                           {"another-long-name.o", bytesOf("0123456789")}},
                          &good, &err));
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    const char pick[] = "0123456789 /`\n#!<>arch\x01\xff";
    int refused = 0;
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> bad = good;
        for (int n = 1 + int(next() % 3); n > 0; --n)
            bad[next() % bad.size()] = uint8_t(pick[next() % (sizeof pick - 1)]);
        bad.resize(bad.size() - next() % 4);
        std::vector<ar_member_t> back;
        err.clear();
        if (!ar_readBuffer(bad.data(), bad.size(), &back, &err)) {
            ++refused;
            EXPECT_FALSE(err.empty());
        }
    }
    EXPECT_GT(refused, 1000);
}

// ---------------------------------------------------------------- linking

// An object with one code section of one RETURN per defined function, and
// references that it leaves to others.
void writeObject(const fs::path& path, const std::vector<std::string>& defines,
                 const std::vector<std::string>& references, proc_type_t proc = ZK121) {
    coff_t* c = coff_create();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(coff_setFileName(c, path.c_str()));
    c->cOptHdr.proc_type = getDvsProcType(proc);
    const size_t words = defines.empty() ? 1 : defines.size();
    c->cFileHdr.f_nscns = 1;
    c->cSection = static_cast<section_t*>(std::calloc(2, sizeof(section_t)));
    section_t* s = &c->cSection[0];
    ASSERT_TRUE(coff_setSectionName(c, &s->cScnHdr, (".code_" + path.stem().string()).c_str()));
    setScnFlags(&s->cScnHdr, SCN_CODE, false, false, false, false);
    s->cScnHdr.s_size = uint32_t(2 * words);
    s->cRawData = static_cast<uint8_t*>(std::malloc(2 * words));
    for (size_t i = 0; i < words; ++i) s->cRawData[2 * i] = 0x02, s->cRawData[2 * i + 1] = 0x00;  // RETURN
    const size_t n = defines.size() + references.size();
    c->cFileHdr.f_nsyms = uint32_t(n);
    c->cSymbol = static_cast<syment*>(std::calloc(n + 1, sizeof(syment)));
    for (size_t i = 0; i < n; ++i) {
        syment* e = &c->cSymbol[i];
        const bool def = i < defines.size();
        ASSERT_TRUE(coff_setSymbolName(c, e, (def ? defines[i] : references[i - defines.size()]).c_str()));
        e->n_value = def ? uint32_t(i) : 0;
        e->n_scnum = def ? 1 : N_UNDEF;
        e->n_sclass = C_EXT;
    }
    coff_preWrite(c);
    ASSERT_TRUE(coff_write(c));
    coff_free(c);
}

std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

class Library : public ::testing::Test {
protected:
    fs::path dir;
    std::string error;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tavlib_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!getenv("KEEP")) fs::remove_all(dir);
    }

    struct Member {
        std::string name;
        std::vector<std::string> defines, references;
    };
    // Writes a library of objects made from the members.
    fs::path library(const std::string& file, const std::vector<Member>& members) {
        std::vector<ar_member_t> ar;
        for (const auto& m : members) {
            fs::path p = dir / m.name;
            writeObject(p, m.defines, m.references);
            ar.push_back(ar_member_t{m.name, fileBytes(p)});
            fs::remove(p);
        }
        std::vector<uint8_t> bytes;
        std::string err;
        EXPECT_TRUE(ar_format(ar, &bytes, &err)) << err;
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return dir / file;
    }
    // main, referencing the names; then links it with the inputs.
    bool link(const std::vector<std::string>& references, std::vector<std::string> inputs, lnk_libraries_t libs = {}) {
        writeObject(dir / "main.o", {"main"}, references);
        lnk_options_t o;
        o.output = (dir / "prog.hex").string();
        o.inputs.push_back((dir / "main.o").string());
        for (auto& in : inputs) o.inputs.push_back(in);
        o.libraries = std::move(libs);
        error.clear();
        return lnk_link(o, &error);
    }
    // The program symbols of the map, and the objects their sections came
    // from (".code_NAME" for member NAME.o).
    std::set<std::string> codeSections() const {
        std::set<std::string> out;
        std::ifstream in(dir / "prog.map");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ss(line);
            std::string key, name, kind;
            ss >> key >> name >> kind;
            if (key == "section" && kind == "code" && name.rfind(".code_", 0) == 0) out.insert(name.substr(6));
        }
        return out;
    }
};

// Only the members that resolve a reference are taken, also those needed
// only by a member taken (from an earlier library too), and of two that
// define a name the first.
TEST_F(Library, TakesOnlyTheMembersThatResolveAReference) {
    fs::path lib1 = library(
        "lib1.a", {{"f.o", {"f"}, {"g"}}, {"unused.o", {"h"}, {"nowhere"}}, {"k.o", {"k"}, {}}, {"f2.o", {"f"}, {}}});
    fs::path lib2 = library("lib2.a", {{"g.o", {"g"}, {"k"}}});
    ASSERT_TRUE(link({"f"}, {lib1.string(), lib2.string()})) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "f", "g", "k"}));
}

TEST_F(Library, AnUnresolvedNameIsStillAnError) {
    fs::path lib = library("lib.a", {{"f.o", {"f"}, {"missing"}}});
    EXPECT_FALSE(link({"f"}, {lib.string()}));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A name the objects define themselves is not taken from a library, and a
// member taken for one name brings its other definitions along (a later
// member defining one of them is then not taken).
TEST_F(Library, ObjectsWinOverLibraries) {
    writeObject(dir / "mine.o", {"f"}, {});
    fs::path lib = library("lib.a", {{"f.o", {"f"}, {}}, {"gh.o", {"g", "h"}, {}}, {"h.o", {"h"}, {}}});
    ASSERT_TRUE(link({"f", "g", "h"}, {(dir / "mine.o").string(), lib.string()})) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "mine", "gh"}));
}

// -l NAME finds libNAME.a in the -L directories in order, then in the
// default directory; a default library that is absent is no error, a
// named one is.
TEST_F(Library, SearchOrder) {
    library("first/libx.a", {{"one.o", {"f"}, {}}});
    library("second/libx.a", {{"two.o", {"f"}, {}}});
    library("default/libx.a", {{"three.o", {"f"}, {}}});
    library("default/liby.a", {{"four.o", {"g"}, {}}});
    lnk_libraries_t libs;
    libs.names = {"x"};
    libs.dirs = {(dir / "first").string(), (dir / "second").string()};
    libs.defaultDir = (dir / "default").string();
    libs.defaults = {"y", "absent"};
    ASSERT_TRUE(link({"f", "g"}, {}, libs)) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "one", "four"}));
    libs.dirs = {(dir / "second").string()};
    ASSERT_TRUE(link({"f", "g"}, {}, libs)) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "two", "four"}));
    libs.dirs.clear();
    ASSERT_TRUE(link({"f", "g"}, {}, libs)) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "three", "four"}));
    libs.names = {"absent"};
    EXPECT_FALSE(link({}, {}, libs));
    EXPECT_NE(error.find("-labsent: no libabsent.a in"), std::string::npos) << error;
}

// A library is known by its contents, whatever its name; a damaged one or
// one whose member is no object is refused with the file named.
TEST_F(Library, DamagedLibrariesAreRefused) {
    fs::path lib = library("objects.lib", {{"f.o", {"f"}, {}}});
    ASSERT_TRUE(link({"f"}, {lib.string()})) << error;

    std::vector<uint8_t> bytes = fileBytes(lib);
    bytes.resize(bytes.size() - 3);
    std::ofstream(dir / "cut.a", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_FALSE(link({"f"}, {(dir / "cut.a").string()}));
    EXPECT_NE(error.find("cut.a: member at offset 8:"), std::string::npos) << error;

    std::vector<uint8_t> junk;
    std::string err;
    ASSERT_TRUE(ar_format({{"junk.o", bytesOf("not an object at all")}}, &junk, &err));
    std::ofstream(dir / "junk.a", std::ios::binary)
        .write(reinterpret_cast<const char*>(junk.data()), std::streamsize(junk.size()));
    EXPECT_FALSE(link({"f"}, {(dir / "junk.a").string()}));
    EXPECT_NE(error.find("junk.a(junk.o): "), std::string::npos) << error;
}

// tavlink's options: -L/-l in both spellings, and the default libraries
// of the build tree (beside tavlink), which --standins and -n leave out.
TEST_F(Library, CommandLine) {
    library("dir/libx.a", {{"x.o", {"f"}, {}}});
    writeObject(dir / "main.o", {"main"}, {"f", "FXM1616U"});
    auto run = [&](const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && '" + TAVLINK_EXE + "' " + args + " >out.txt 2>err.txt";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    auto mapHas = [&](const std::string& line) {
        std::ifstream in(dir / "a.map");
        std::string l;
        while (std::getline(in, l))
            if (l.rfind(line, 0) == 0) return true;
        return false;
    };
    ASSERT_EQ(run("main.o -L dir -l x"), 0);
    EXPECT_TRUE(mapHas("section .code_x code"));
    // The build put libmath.a beside tavlink: the real routine, no stand-in.
    EXPECT_FALSE(mapHas("standin FXM1616U"));
    EXPECT_TRUE(mapHas("symbol FXM1616U program"));
    ASSERT_EQ(run("-Ldir -lx --standins main.o"), 0);
    EXPECT_TRUE(mapHas("standin FXM1616U"));
    ASSERT_EQ(run("/n main.o dir/libx.a"), 0);
    EXPECT_TRUE(mapHas("standin FXM1616U"));
    EXPECT_EQ(run("main.o -L dir -l"), 2);
    EXPECT_EQ(run("main.o -lnone"), 1);
    EXPECT_EQ(run("main.o -L"), 2);
}

// A member is an object like any other: one compiled for another
// processor is refused once taken, and names the library and member.
TEST_F(Library, AMemberForAnotherProcessorIsRefused) {
    writeObject(dir / "other.o", {"f"}, {}, ZK101);
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(ar_format({{"other.o", fileBytes(dir / "other.o")}}, &bytes, &err));
    std::ofstream(dir / "lib.a", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_FALSE(link({"f"}, {(dir / "lib.a").string()}));
    EXPECT_NE(error.find("lib.a(other.o): compiled for ZK101, not for ZK121"), std::string::npos) << error;
    // Not taken, it is not looked at.
    ASSERT_TRUE(link({}, {(dir / "lib.a").string()})) << error;
}

#ifdef TAVAR_EXE
// tavar makes a library that tavlink links from, lists it, and refuses a
// file that is no object.
TEST_F(Library, TavarMakesAndLists) {
    writeObject(dir / "f.o", {"f"}, {});
    writeObject(dir / "a-rather-long-name.o", {"g"}, {});
    auto run = [&](const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && '" + TAVAR_EXE + "' " + args + " >out.txt 2>err.txt";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    ASSERT_EQ(run("libt.a f.o a-rather-long-name.o"), 0);
    ASSERT_EQ(run("-t libt.a"), 0);
    std::ifstream out(dir / "out.txt");
    std::string listing((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(listing, "f.o\na-rather-long-name.o\n");
    ASSERT_TRUE(link({"g"}, {(dir / "libt.a").string()})) << error;
    EXPECT_EQ(codeSections(), (std::set<std::string>{"main", "a-rather-long-name"}));

    std::ofstream(dir / "text.o") << "hello";
    EXPECT_EQ(run("libu.a f.o text.o"), 1);
    EXPECT_FALSE(fs::exists(dir / "libu.a"));
    fs::create_directories(dir / "sub");
    writeObject(dir / "sub" / "f.o", {"f"}, {});
    EXPECT_EQ(run("libu.a f.o sub/f.o"), 1);  // two members named f.o
    EXPECT_EQ(run("libu.a"), 2);
}
#endif

}  // namespace
