// rulegen: turns the instruction-selection grammar into the selector's tables.
//
//   rulegen GRAMMAR OPCODE_HEADER OUTPUT [EMITTER_HEADER...]
//   rulegen --list GRAMMAR OPCODE_HEADER [EMITTER_HEADER...]
//
// The opcode names are read from the X-list of OPCODE_HEADER, the emitter
// names from the function declarations of the emitter headers.  Any fault of
// the grammar is reported as "GRAMMAR:LINE: message" and nothing is written.
// --list checks the grammar the same way (the emitters only when their
// headers are given) and prints every rule, twins expanded, as
// "NUMBER<tab>LHS: PATTERN" (what scripts/rule-usage.sh reads).
//
// Grammar lines (blank lines and lines starting with '#' are skipped):
//   %nonterminals NAME...          declares nonterminals, numbered from 1 in order
//   NUM LHS: PATTERN COST DIRECTIVE ACTION...
//   NUM/NUM LHS: PATTERN COST DIRECTIVE ACTION...   a signed/unsigned twin
// Rule numbers rise strictly from line to line: the number is the rule's
// place, and the earliest of equally cheap rules wins.
// PATTERN is an opcode with bracketed sub-patterns, or a nonterminal leaf.
// In a twin every opcode written NAMEx/y (x, y one of S and U) stands for
// NAMEx in the rule of the first number and NAMEy in that of the second.
// COST is a number below 10000, or a cost function NAME or NAME(INT[,INT]).
// DIRECTIVE is '-', tN (a temporary of N bytes) or a storage directive by
// name (the table kDirectives below).
// ACTION items run after the kids are reduced: an emitter NAME (called with
// the rule's operand record), NAME(ARGS) (called with those arguments, C++
// text over the node p), LVALUE=NAME(ARGS), or log_base_two (the bit number of
// the pattern's constant mask).  A 'mid:' prefix runs the item between the
// first and the remaining kids.
//
// A rule that can never be chosen is refused: an exact repeat of an earlier
// rule, or one whose left side and pattern an earlier rule has too, both at
// fixed costs or both with the same cost function and numbers (the cheaper,
// or on a tie the earlier, always wins: the other is dead).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string grammar_name;

[[noreturn]] void fail_at(int line, const std::string& msg) {
    std::fprintf(stderr, "%s:%d: %s\n", grammar_name.c_str(), line, msg.c_str());
    std::exit(1);
}

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "rulegen: %s\n", msg.c_str());
    std::exit(1);
}

struct Pattern {
    std::string name;  // opcode or nonterminal
    bool is_nt = false;
    std::vector<Pattern> kids;
};

struct Item {
    bool mid = false;
    std::string text;     // as written, without 'mid:'
    std::string emitter;  // the called name
    bool has_args = false;
};

struct Rule {
    int line = 0;
    int number = 0;
    std::string lhs;
    std::string pattern_text;
    Pattern pattern;
    bool cost_is_const = true;
    int cost = 0;
    std::string cost_fn;
    int cost_a = 0, cost_b = 0;
    int param = 0;  // >0: temporary bytes; <0: directive code
    const struct Directive* directive = nullptr;
    std::vector<Item> items;
    std::string written;  // the line's text after the number, for the repeat check
};

std::vector<std::string> nts;  // index 0 unused
std::map<std::string, int> nt_index;
int nt_decl_line = 0;
std::set<std::string> opcodes;
std::set<std::string> emitters;
bool check_emitters = false;                          // only when emitter headers are given
std::map<std::string, std::pair<size_t, int>> arity;  // opcode -> (kids, line)

bool is_ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// --- inputs -----------------------------------------------------------------

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void read_opcodes(const std::string& path) {
    const std::string text = read_file(path);
    for (size_t i = 0; (i = text.find("X(I_", i)) != std::string::npos;) {
        size_t j = i + 2;
        size_t k = j;
        while (k < text.size() && is_ident(text[k])) ++k;
        opcodes.insert(text.substr(j, k - j));
        i = k;
    }
    if (opcodes.empty()) fail("no opcode list in " + path);
}

// Every name declared as a function in the header: a declaration is the text
// up to a ';', comments and preprocessor lines removed, whose first bracket
// follows a type and the function's name.
void read_emitters(const std::string& path) {
    std::istringstream in(read_file(path));
    std::string line, text;
    while (std::getline(in, line)) {
        size_t c = line.find("//");
        if (c != std::string::npos) line.erase(c);
        size_t s = line.find_first_not_of(" \t");
        if (s != std::string::npos && line[s] == '#') continue;
        text += line + " ";
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ';' && text[i] != '{' && text[i] != '}') continue;
        std::string decl = text.substr(start, i - start);
        start = i + 1;
        size_t paren = decl.find('(');
        if (paren == std::string::npos) continue;
        size_t e = paren;
        while (e > 0 && decl[e - 1] == ' ') --e;
        size_t b = e;
        while (b > 0 && is_ident(decl[b - 1])) --b;
        if (b == e) continue;
        std::string before = decl.substr(0, b);
        if (before.find_first_not_of(" \t") == std::string::npos) continue;  // no type: not a declaration
        if (before.find('=') != std::string::npos || before.find("return") != std::string::npos) continue;
        emitters.insert(decl.substr(b, e - b));
    }
}

// --- grammar ----------------------------------------------------------------

struct Lexer {
    const std::string& s;
    size_t i = 0;
    int line;
    Lexer(const std::string& text, int l) : s(text), line(l) {}
    void skip() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool at_end() {
        skip();
        return i >= s.size();
    }
    std::string ident() {
        skip();
        size_t b = i;
        if (i < s.size() && is_ident_start(s[i]))
            while (i < s.size() && is_ident(s[i])) ++i;
        return s.substr(b, i - b);
    }
    // The text up to the next blank.
    std::string word() {
        skip();
        size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        return s.substr(b, i - b);
    }
    // One blank-separated action; brackets and quoted text may hold blanks.
    std::string item() {
        skip();
        size_t b = i;
        int depth = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '"') {
                ++i;
                while (i < s.size() && s[i] != '"') i += (s[i] == '\\') ? 2 : 1;
                if (i >= s.size()) fail_at(line, "unterminated string in action");
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth < 0) fail_at(line, "unbalanced ')' in action");
            } else if ((c == ' ' || c == '\t') && depth == 0) {
                break;
            }
            ++i;
        }
        if (depth != 0) fail_at(line, "unbalanced '(' in action");
        return s.substr(b, i - b);
    }
};

Pattern parse_pattern(const std::string& text, size_t& i, int line) {
    Pattern p;
    size_t b = i;
    while (i < text.size() && is_ident(text[i])) ++i;
    p.name = text.substr(b, i - b);
    if (p.name.empty()) fail_at(line, "malformed pattern '" + text + "'");
    if (i < text.size() && text[i] == '(') {
        ++i;
        for (;;) {
            p.kids.push_back(parse_pattern(text, i, line));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size() && text[i] == ')') {
                ++i;
                break;
            }
            fail_at(line, "malformed pattern '" + text + "'");
        }
        if (p.kids.size() > 2) fail_at(line, "an opcode has at most two kids: '" + text + "'");
    }
    if (nt_index.count(p.name)) {
        p.is_nt = true;
        if (!p.kids.empty()) fail_at(line, "nonterminal '" + p.name + "' cannot have kids");
    } else if (opcodes.count(p.name)) {
        auto it = arity.find(p.name);
        if (it == arity.end()) {
            arity[p.name] = {p.kids.size(), line};
        } else if (it->second.first != p.kids.size()) {
            fail_at(line, "opcode " + p.name + " has " + std::to_string(p.kids.size()) + " kids here but " +
                              std::to_string(it->second.first) + " on line " + std::to_string(it->second.second));
        }
    } else if (p.name.rfind("I_", 0) == 0) {
        fail_at(line, "unknown opcode '" + p.name + "'");
    } else {
        fail_at(line, "unknown nonterminal '" + p.name + "'");
    }
    return p;
}

void collect_leaves(const Pattern& p, const std::string& path, std::vector<std::pair<std::string, std::string>>& out);
void collect_tests(const Pattern& p, const std::string& path, bool root, std::vector<std::string>& tests,
                   std::vector<std::string>& nodes);

bool parse_int(const std::string& s, int& v) {
    if (s.empty()) return false;
    size_t k = (s[0] == '-') ? 1 : 0;
    if (k == s.size()) return false;
    for (size_t i = k; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    if (s.size() > 6) return false;
    v = std::atoi(s.c_str());
    return true;
}

// The storage directives: how the storage pass places a node's value, by
// name in the grammar, by enumerator in the selector (genzk.cpp), which gets
// the enumeration in the generated tables.  A directive that names a math
// library register puts the value there.
struct Directive {
    const char* name;
    const char* enumerator;
    int code;                      // negative: positive values of a rule's parameter are temporaries
    const char* library_register;  // or null
};
const Directive kDirectives[] = {
    {"into_var", "GEN_INTO_VAR", -1, nullptr},      // the right kid computes into the variable of the left kid
    {"at_var", "GEN_AT_VAR", -2, nullptr},          // the node's location is the variable of its left kid
    {"own_var", "GEN_OWN_VAR", -4, nullptr},        // the node's location is its own variable
    {"left_here", "GEN_LEFT_HERE", -5, nullptr},    // the left kid computes into the node's location
    {"right_here", "GEN_RIGHT_HERE", -6, nullptr},  // the right kid computes into the node's location
    {"left_slot", "GEN_LEFT_SLOT", -7, nullptr},    // the node takes over its left kid's location
    {"param", "GEN_PARAM", -8, nullptr},            // the argument computes into the callee's parameter
    {"reg_alloc", "GEN_REG_ALLOC", -32, nullptr},   // a register variable gets its slot for good
    {"reg_free", "GEN_REG_FREE", -33, nullptr},     // a register variable's slot is given back
    {"BARGB2", "GEN_IN_BARGB2", -34, "BARGB2"},    {"BARGB3", "GEN_IN_BARGB3", -35, "BARGB3"},
    {"AARGB2", "GEN_IN_AARGB2", -36, "AARGB2"},    {"AARGB3", "GEN_IN_AARGB3", -37, "AARGB3"},
    {"AARGB7", "GEN_IN_AARGB7", -38, "AARGB7"},    {"AARGB1", "GEN_IN_AARGB1", -39, "AARGB1"},
};

const Directive* find_directive(const std::string& name) {
    for (const Directive& d : kDirectives)
        if (name == d.name) return &d;
    return nullptr;
}

std::string directive_names() {
    std::string all;
    for (const Directive& d : kDirectives) all += std::string(all.empty() ? "" : ", ") + d.name;
    return all;
}

// A pattern with its twin alternations (NAMEx/y) resolved to one side.
std::string resolve_twin(const std::string& text, int side, int line, bool& twin) {
    std::string out;
    twin = false;
    for (size_t i = 0; i < text.size();) {
        if (!is_ident_start(text[i])) {
            out += text[i++];
            continue;
        }
        size_t b = i;
        while (i < text.size() && is_ident(text[i])) ++i;
        std::string name = text.substr(b, i - b);
        if (i < text.size() && text[i] == '/') {
            char x = name.back(), y = i + 1 < text.size() ? text[i + 1] : '\0';
            if (!((x == 'S' && y == 'U') || (x == 'U' && y == 'S')) || (i + 2 < text.size() && is_ident(text[i + 2])))
                fail_at(line, "malformed twin '" + text.substr(b, i + 2 - b) +
                                  "': write the opcode with S/U or U/S, as I_ADD8S/U");
            name.back() = side ? y : x;
            twin = true;
            i += 2;
        }
        out += name;
    }
    return out;
}

// One line: one rule, or a twin's two (side 0 and side 1).
Rule parse_rule(const std::string& text, int line, int side, bool* is_twin) {
    Rule r;
    r.line = line;
    Lexer lx(text, line);
    std::string num = lx.word();
    const size_t slash = num.find('/');
    *is_twin = slash != std::string::npos;
    int second = 0;
    if (!parse_int(num.substr(0, slash), r.number) || r.number < 1 ||
        (*is_twin && (!parse_int(num.substr(slash + 1), second) || second <= r.number)))
        fail_at(line, "malformed rule: bad rule number '" + num + "'");
    if (side) r.number = second;
    lx.skip();
    r.lhs = lx.ident();
    if (r.lhs.empty() || lx.i >= text.size() || text[lx.i] != ':')
        fail_at(line, "malformed rule: expected 'nonterminal:' after the number");
    ++lx.i;
    if (!nt_index.count(r.lhs)) fail_at(line, "unknown nonterminal '" + r.lhs + "'");
    const std::string written = lx.word();
    if (written.empty()) fail_at(line, "malformed rule: no pattern");
    bool twin_pattern = false;
    r.pattern_text = resolve_twin(written, side, line, twin_pattern);
    if (twin_pattern != *is_twin)
        fail_at(line, *is_twin ? "a twin's pattern needs an opcode written NAMEx/y, as I_ADD8S/U"
                               : "a twin's pattern needs two rule numbers, as 65/66");
    size_t pi = 0;
    r.pattern = parse_pattern(r.pattern_text, pi, line);
    if (pi != r.pattern_text.size()) fail_at(line, "malformed pattern '" + r.pattern_text + "'");
    {
        std::vector<std::string> tests, nodes;
        std::vector<std::pair<std::string, std::string>> leaves;
        collect_tests(r.pattern, "p", true, tests, nodes);
        collect_leaves(r.pattern, "p", leaves);
        if (nodes.size() > 8 || leaves.size() > 4)
            fail_at(line, "pattern too large: at most 8 opcodes and 4 nonterminal leaves");
    }

    std::string cost = lx.word();
    if (cost.empty()) fail_at(line, "malformed rule: no cost");
    if (parse_int(cost, r.cost)) {
        if (r.cost < 0 || r.cost >= 10000) fail_at(line, "cost out of range: " + cost);
    } else {
        r.cost_is_const = false;
        size_t k = 0;
        while (k < cost.size() && is_ident(cost[k])) ++k;
        r.cost_fn = cost.substr(0, k);
        if (r.cost_fn.empty() || !is_ident_start(r.cost_fn[0])) fail_at(line, "malformed cost '" + cost + "'");
        if (k < cost.size()) {
            if (cost[k] != '(' || cost.back() != ')') fail_at(line, "malformed cost '" + cost + "'");
            std::string args = cost.substr(k + 1, cost.size() - k - 2);
            size_t comma = args.find(',');
            std::string a = args.substr(0, comma);
            std::string b = comma == std::string::npos ? "0" : args.substr(comma + 1);
            if (!parse_int(a, r.cost_a) || !parse_int(b, r.cost_b)) fail_at(line, "malformed cost '" + cost + "'");
        }
        if (r.pattern.is_nt) fail_at(line, "a chain rule needs a constant cost");
    }

    std::string dir = lx.word();
    if (dir.empty()) fail_at(line, "malformed rule: no storage directive");
    if (dir == "-") {
        r.param = 0;
    } else if (dir[0] == 't' && parse_int(dir.substr(1), r.param) && r.param >= 1 && r.param <= 4) {
    } else if (const Directive* d = find_directive(dir)) {
        r.param = d->code;
        r.directive = d;
    } else {
        fail_at(line, "unknown storage directive '" + dir + "' (known: -, t1 to t4, " + directive_names() + ")");
    }

    while (!lx.at_end()) {
        Item it;
        std::string t = lx.item();
        if (t.rfind("mid:", 0) == 0) {
            it.mid = true;
            t = t.substr(4);
        }
        it.text = t;
        size_t paren = t.find('(');
        std::string head = t.substr(0, paren);
        size_t eq = head.find('=');
        std::string name = eq == std::string::npos ? head : head.substr(eq + 1);
        if (name.empty() || !is_ident_start(name[0])) fail_at(line, "malformed action '" + t + "'");
        for (char c : name)
            if (!is_ident(c)) fail_at(line, "malformed action '" + t + "'");
        if (paren != std::string::npos && t.back() != ')') fail_at(line, "malformed action '" + t + "'");
        if (paren == std::string::npos && eq != std::string::npos) fail_at(line, "malformed action '" + t + "'");
        it.emitter = name;
        it.has_args = paren != std::string::npos;
        if (name == "log_base_two") {
            if (it.has_args) fail_at(line, "log_base_two takes the pattern's mask: write it bare");
        } else if (check_emitters && !emitters.count(name)) {
            fail_at(line, "unknown emitter '" + name + "'");
        }
        r.items.push_back(it);
    }
    return r;
}

// --- output -----------------------------------------------------------------

std::string c_string(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o + "\"";
}

std::string nt_enum(const std::string& nt) { return "_" + nt + "_NT"; }

void collect_leaves(const Pattern& p, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    if (p.is_nt) {
        out.push_back({path, p.name});
        return;
    }
    if (p.kids.size() > 0) collect_leaves(p.kids[0], path + "->left", out);
    if (p.kids.size() > 1) collect_leaves(p.kids[1], path + "->right", out);
}

// Structural test and pattern-node list (preorder) of a pattern.
void collect_tests(const Pattern& p, const std::string& path, bool root, std::vector<std::string>& tests,
                   std::vector<std::string>& nodes) {
    if (p.is_nt) {
        tests.push_back(path);
        tests.push_back(path + "->x.state");
        return;
    }
    if (!root) {
        tests.push_back(path);
        tests.push_back(path + "->opcode == " + p.name);
    }
    nodes.push_back(path);
    if (p.kids.size() > 0) collect_tests(p.kids[0], path + "->left", false, tests, nodes);
    if (p.kids.size() > 1) collect_tests(p.kids[1], path + "->right", false, tests, nodes);
}

int bits_for(size_t n) {
    int b = 1;
    while ((size_t(1) << b) <= n) ++b;
    return b;
}

void write_output(const std::string& path, const std::vector<Rule>& rules) {
    std::ostringstream o;
    const size_t nnt = nts.size() - 1;
    int maxrule = 0;
    for (const Rule& r : rules) maxrule = std::max(maxrule, r.number);

    o << "// Generated by rulegen from " << grammar_name.substr(grammar_name.find_last_of('/') + 1)
      << ": do not edit.\n\n";
    o << "enum {\n";
    for (size_t i = 1; i <= nnt; ++i) o << "    " << nt_enum(nts[i]) << " = " << i << ",\n";
    o << "    _NT_COUNT = " << nnt << ",\n    _MAX_RULE = " << maxrule << ",\n};\n\n";
    // The storage directives, and the library register each of those that
    // name one puts the value in.
    o << "enum gen_directive_t {\n";
    for (const Directive& d : kDirectives) o << "    " << d.enumerator << " = " << d.code << ",\n";
    o << "};\n\n";
    o << "[[maybe_unused]] static const char* _directive_register(int param) {\n    switch (param) {\n";
    for (const Directive& d : kDirectives)
        if (d.library_register)
            o << "    case " << d.enumerator << ": return " << c_string(d.library_register) << ";\n";
    o << "    default: return nullptr;\n    }\n}\n\n";
    o << "static const char* const _ntname[] = {\n    nullptr,\n";
    for (size_t i = 1; i <= nnt; ++i) o << "    " << c_string(nts[i]) << ",\n";
    o << "};\n\n";

    // Each nonterminal's rules, numbered from 1 in grammar order.
    std::vector<std::vector<const Rule*>> by_nt(nnt + 1);
    for (const Rule& r : rules) by_nt[nt_index[r.lhs]].push_back(&r);
    std::map<int, int> local;
    for (size_t i = 1; i <= nnt; ++i)
        for (size_t k = 0; k < by_nt[i].size(); ++k) local[by_nt[i][k]->number] = int(k + 1);

    // The chosen rule of each nonterminal, as its index among that
    // nonterminal's rules: one byte each while no nonterminal has more than
    // 255 rules, so that reading or setting one is a plain indexed access.
    int rule_bits = 1;
    for (size_t i = 1; i <= nnt; ++i) rule_bits = std::max(rule_bits, bits_for(by_nt[i].size()));
    const char* rule_type = rule_bits <= 8 ? "uint8_t" : "uint16_t";
    o << "struct _state {\n    int16_t cost[_NT_COUNT + 1];\n    " << rule_type << " rule[_NT_COUNT + 1];\n};\n\n";
    o << "static inline unsigned _get_rule_index(const struct _state* s, int nt) { return s->rule[nt]; }\n\n";
    o << "static inline void _set_rule_index(struct _state* s, int nt, unsigned k) {\n    s->rule[nt] = static_cast<"
      << rule_type << ">(k);\n}\n\n";
    for (size_t i = 1; i <= nnt; ++i) {
        o << "static const short _decode_" << nts[i] << "[] = {0";
        for (const Rule* r : by_nt[i]) o << ", " << r->number;
        o << "};\n";
    }
    o << "static const short* const _decode[] = {\n    nullptr,\n";
    for (size_t i = 1; i <= nnt; ++i) o << "    _decode_" << nts[i] << ",\n";
    o << "};\n\n";

    std::map<int, const Rule*> by_num;
    for (const Rule& r : rules) by_num[r.number] = &r;

    o << "static const char* const _string[_MAX_RULE + 1] = {\n";
    for (int n = 0; n <= maxrule; ++n) {
        auto it = by_num.find(n);
        o << "    " << (it == by_num.end() ? "nullptr" : c_string(it->second->lhs + ": " + it->second->pattern_text))
          << ",\n";
    }
    o << "};\n\n";
    o << "static const short _lhs[_MAX_RULE + 1] = {";
    for (int n = 0; n <= maxrule; ++n) {
        auto it = by_num.find(n);
        o << (n % 16 ? " " : "\n    ") << (it == by_num.end() ? 0 : nt_index[it->second->lhs]) << ",";
    }
    o << "\n};\n\n";
    // Positive: the bytes of the node's temporary; negative: a storage
    // directive, by its enumerator.
    o << "static const short _param[_MAX_RULE + 1] = {";
    for (int n = 0; n <= maxrule; ++n) {
        auto it = by_num.find(n);
        const Rule* r = it == by_num.end() ? nullptr : it->second;
        o << (n % 16 ? " " : "\n    ");
        if (r && r->directive)
            o << r->directive->enumerator << ",";
        else
            o << (r ? r->param : 0) << ",";
    }
    o << "\n};\n\n";
    // _nts: the nonterminals at the pattern's leaves, left to right, 0-ended.
    for (const Rule& r : rules) {
        std::vector<std::pair<std::string, std::string>> leaves;
        collect_leaves(r.pattern, "p", leaves);
        o << "static const short _nts_" << r.number << "[] = {";
        for (auto& l : leaves) o << nt_enum(l.second) << ", ";
        o << "0};\n";
    }
    o << "static const short* const _nts[_MAX_RULE + 1] = {\n";
    for (int n = 0; n <= maxrule; ++n)
        o << "    " << (by_num.count(n) ? "_nts_" + std::to_string(n) : std::string("nullptr")) << ",\n";
    o << "};\n\n";

    // Cost functions, declared once each.
    std::set<std::string> fns;
    for (const Rule& r : rules)
        if (!r.cost_is_const) fns.insert(r.cost_fn);
    for (const std::string& f : fns) o << "int " << f << "(const genmatch_t* m, int a, int b);\n";
    o << "\n";

    o << "static const short _local[_MAX_RULE + 1] = {";
    for (int n = 0; n <= maxrule; ++n) o << (n % 16 ? " " : "\n    ") << (local.count(n) ? local[n] : 0) << ",";
    o << "\n};\n\n";

    // The closure over the chain rules of each nonterminal, just recorded at
    // cost c (at most 32766), as code: the chain rules from it in grammar
    // order, each taken when it strictly lowers its nonterminal's cost (so
    // the closure ends and the earliest rule keeps a tie), and followed at
    // once by the closure from there.
    std::vector<std::vector<const Rule*>> chains(nnt + 1);
    for (const Rule& r : rules)
        if (r.pattern.is_nt) chains[nt_index[r.pattern.name]].push_back(&r);
    for (size_t i = 1; i <= nnt; ++i) o << "static void _closure_" << nts[i] << "(struct _state* s, int c);\n";
    for (size_t i = 1; i <= nnt; ++i) {
        o << "static void _closure_" << nts[i] << "(struct _state* s, int c) {\n    (void)s;\n    (void)c;\n";
        for (const Rule* r : chains[i]) {
            const std::string lhs = nt_enum(r->lhs);
            o << "    /* " << r->number << " " << r->lhs << ": " << r->pattern_text << " */\n";
            o << "    {\n        const int d = c + " << r->cost << " > 32766 ? 32766 : c + " << r->cost << ";\n";
            o << "        if (d < s->cost[" << lhs << "]) {\n";
            o << "            s->cost[" << lhs << "] = static_cast<int16_t>(d);\n";
            o << "            _set_rule_index(s, " << lhs << ", " << local[r->number] << ");\n";
            o << "            _closure_" << r->lhs << "(s, d);\n        }\n    }\n";
        }
        o << "}\n";
    }
    o << "static void (*const _closure[])(struct _state*, int) = {\n    nullptr,\n";
    for (size_t i = 1; i <= nnt; ++i) o << "    _closure_" << nts[i] << ",\n";
    o << "};\n\n";

    // Matchers, one case per opcode, rules in number order.
    // Every opcode of the grammar has a case, also those that appear only
    // inside patterns: a node carrying one is labelled without a rule.
    std::map<std::string, std::vector<const Rule*>> by_op;
    for (const auto& [op, a] : arity) by_op[op];
    for (const auto& [n, r] : by_num)
        if (!r->pattern.is_nt) by_op[r->pattern.name].push_back(r);
    o << "static inline void _record(struct _state* s, int nt, int c, int rule);\n";
    o << "static inline bool _may_improve(const struct _state* s, int nt, int c);\n";
    o << "static int _leaf_cost(const pcode_t* p, int nt);\n\n";
    o << "static bool _match(pcode_t* p, struct _state* s) {\n    (void)s;\n    switch (p->opcode) {\n";
    for (const auto& [op, rs] : by_op) {
        o << "    case " << op << ":\n";
        for (const Rule* r : rs) {
            std::vector<std::string> tests, nodes;
            collect_tests(r->pattern, "p", true, tests, nodes);
            std::vector<std::pair<std::string, std::string>> leaves;
            collect_leaves(r->pattern, "p", leaves);
            o << "        /* " << r->number << " " << r->lhs << ": " << r->pattern_text << " */\n";
            o << "        if (";
            if (tests.empty()) o << "true";
            for (size_t k = 0; k < tests.size(); ++k) o << (k ? " && " : "") << tests[k];
            o << ") {\n";
            o << "            int c = 0;\n";
            for (auto& l : leaves)
                o << "            c += _leaf_cost(" << l.first << ", " << nt_enum(l.second) << ");\n";
            if (r->cost_is_const) {
                o << "            c += " << r->cost << ";\n";
                o << "            _record(s, " << nt_enum(r->lhs) << ", c, " << r->number << ");\n";
            } else {
                // A cost function returns a cost of at least 0 and looks only
                // at the operands: it is not asked when the leaves' cost
                // alone already loses.
                o << "            if (_may_improve(s, " << nt_enum(r->lhs) << ", c)) {\n";
                o << "                genmatch_t m{};\n                m.rule = " << r->number << ";\n";
                for (auto& n : nodes) o << "                m.pat[m.npat++] = " << n << ";\n";
                o << "                const int own = " << r->cost_fn << "(&m, " << r->cost_a << ", " << r->cost_b
                  << ");\n";
                o << "                if (own < GEN_NOFIT) _record(s, " << nt_enum(r->lhs) << ", c + own, " << r->number
                  << ");\n";
                o << "            }\n";
            }
            o << "        }\n";
        }
        o << "        return true;\n";
    }
    o << "    default:\n        return false;\n    }\n}\n\n";

    // The leaves of each rule's pattern.
    o << "static int _kids(pcode_t* p, int rule, pcode_t* kids[]) {\n    switch (rule) {\n";
    for (const Rule& r : rules) {
        std::vector<std::pair<std::string, std::string>> leaves;
        collect_leaves(r.pattern, "p", leaves);
        o << "    case " << r.number << ":";
        for (size_t k = 0; k < leaves.size(); ++k) o << " kids[" << k << "] = " << leaves[k].first << ";";
        o << " return " << leaves.size() << ";\n";
    }
    o << "    }\n    return -1;\n}\n\n";

    // The pattern's opcode nodes, preorder, for the emitters' operand record.
    o << "static void _pattern_nodes(pcode_t* p, int rule, genargs_t* a) {\n    switch (rule) {\n";
    for (const Rule& r : rules) {
        std::vector<std::string> tests, nodes;
        collect_tests(r.pattern, "p", true, tests, nodes);
        o << "    case " << r.number << ":";
        for (auto& n : nodes) o << " a->pat[a->npat++] = " << n << ";";
        o << " break;\n";
    }
    o << "    }\n}\n\n";

    // Actions.
    for (int phase = 0; phase < 2; ++phase) {
        o << "static void " << (phase ? "_action" : "_mid_action") << "(pcode_t* p, int rule, genargs_t* a) {\n";
        o << "    (void)p;\n    (void)a;\n    switch (rule) {\n";
        for (const Rule& r : rules) {
            std::string body;
            for (const Item& it : r.items) {
                if (it.mid != (phase == 0)) continue;
                if (it.emitter == "log_base_two")
                    body += " a->bit = log_base_two(genPatternMask(a));";
                else if (it.has_args)
                    body += " " + it.text + ";";
                else
                    body += " " + it.emitter + "(a);";
            }
            if (!body.empty()) o << "    case " << r.number << ":" << body << " break;\n";
        }
        o << "    }\n}\n\n";
    }

    std::ofstream out(path);
    if (!out) fail("cannot write " + path);
    out << o.str();
}

// Two rules with the same left side and pattern: the later one repeats the
// earlier exactly, or one of them can never be chosen when both costs are
// fixed or both the same cost function with the same numbers (cost functions
// look only at the operands).  Returns the message, or "" when both can win.
std::string dead_rule(const Rule& earlier, const Rule& later) {
    const std::string at = " (line " + std::to_string(earlier.line) + ")";
    if (later.written == earlier.written)
        return "rule " + std::to_string(later.number) + " repeats rule " + std::to_string(earlier.number) + at +
               " exactly";
    const std::string text = later.lhs + ": " + later.pattern_text;
    if (earlier.cost_is_const && later.cost_is_const) {
        const Rule& dead = later.cost < earlier.cost ? earlier : later;
        return "rule " + std::to_string(dead.number) + " can never be chosen: rules " + std::to_string(earlier.number) +
               at + " and " + std::to_string(later.number) + " are both '" + text + "' at fixed costs " +
               std::to_string(earlier.cost) + " and " + std::to_string(later.cost) +
               " (the cheaper, or on a tie the earlier, always wins)";
    }
    if (!earlier.cost_is_const && !later.cost_is_const && earlier.cost_fn == later.cost_fn &&
        earlier.cost_a == later.cost_a && earlier.cost_b == later.cost_b)
        return "rule " + std::to_string(later.number) + " can never be chosen: rule " + std::to_string(earlier.number) +
               at + " is also '" + text + "' with the same cost " + earlier.cost_fn + "(" +
               std::to_string(earlier.cost_a) + "," + std::to_string(earlier.cost_b) + ")";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const bool list = argc > 1 && std::string(argv[1]) == "--list";
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: rulegen GRAMMAR OPCODE_HEADER OUTPUT [EMITTER_HEADER...]\n"
                     "       rulegen --list GRAMMAR OPCODE_HEADER [EMITTER_HEADER...]\n");
        return 2;
    }
    const int first = list ? 2 : 1;
    grammar_name = argv[first];
    read_opcodes(argv[first + 1]);
    for (int i = first + (list ? 2 : 3); i < argc; ++i) read_emitters(argv[i]);
    check_emitters = argc > first + (list ? 2 : 3);

    nts.push_back("");
    std::vector<Rule> rules;
    std::map<int, int> number_line;
    std::map<std::string, std::vector<size_t>> by_pattern;  // "lhs: pattern" -> indices into rules
    std::map<std::string, int> nt_line;
    std::istringstream in(read_file(grammar_name));
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        size_t s = text.find_first_not_of(" \t\r");
        if (s == std::string::npos || text[s] == '#') continue;
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (text.compare(s, 13, "%nonterminals") == 0) {
            Lexer lx(text, line);
            lx.i = s + 13;
            while (!lx.at_end()) {
                std::string name = lx.word();
                for (char c : name)
                    if (!is_ident(c)) fail_at(line, "malformed nonterminal name '" + name + "'");
                if (name.rfind("I_", 0) == 0 || opcodes.count(name))
                    fail_at(line, "nonterminal '" + name + "' looks like an opcode");
                if (nt_index.count(name)) fail_at(line, "nonterminal '" + name + "' declared twice");
                nt_index[name] = int(nts.size());
                nts.push_back(name);
                nt_line[name] = line;
            }
            if (!nt_decl_line) nt_decl_line = line;
            continue;
        }
        if (text[s] == '%') fail_at(line, "unknown declaration '" + text.substr(s) + "'");
        if (nts.size() == 1) fail_at(line, "rules must follow the %nonterminals declaration");
        bool twin = false;
        for (int side = 0; side < (twin ? 2 : 1); ++side) {
            Rule r = parse_rule(text, line, side, &twin);
            // What the rule is, apart from its number: the rest of the line
            // with the twin resolved, blanks evened out.
            std::istringstream rest(text.substr(s));
            std::string word;
            rest >> word >> word >> word;  // the number, the left side, the pattern as written
            r.written = r.lhs + ": " + r.pattern_text;
            while (rest >> word) r.written += " " + word;
            auto dup = number_line.find(r.number);
            if (dup != number_line.end())
                fail_at(line, "duplicate rule number " + std::to_string(r.number) + " (first on line " +
                                  std::to_string(dup->second) + ")");
            if (!rules.empty() && r.number < rules.back().number)
                fail_at(line, "rule numbers must rise: " + std::to_string(r.number) + " follows " +
                                  std::to_string(rules.back().number) + " (line " + std::to_string(rules.back().line) +
                                  ")");
            auto same = by_pattern.find(r.lhs + ": " + r.pattern_text);
            if (same != by_pattern.end())
                for (size_t k : same->second) {
                    const std::string why = dead_rule(rules[k], r);
                    if (!why.empty()) fail_at(line, why);
                }
            number_line[r.number] = line;
            by_pattern[r.lhs + ": " + r.pattern_text].push_back(rules.size());
            rules.push_back(std::move(r));
        }
    }
    if (nts.size() == 1) fail_at(line, "no %nonterminals declaration");
    // A nonterminal is produced by a rule whose leaves are all produced
    // themselves: a rule that needs its own nonterminal starts nothing.
    std::set<std::string> produced;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Rule& r : rules) {
            if (produced.count(r.lhs)) continue;
            std::vector<std::pair<std::string, std::string>> leaves;
            collect_leaves(r.pattern, "p", leaves);
            bool ok = true;
            for (auto& l : leaves) ok = ok && produced.count(l.second);
            if (ok) {
                produced.insert(r.lhs);
                grew = true;
            }
        }
    }
    for (size_t i = 1; i < nts.size(); ++i)
        if (!produced.count(nts[i])) fail_at(nt_line[nts[i]], "no rule produces nonterminal '" + nts[i] + "'");
    if (list) {
        for (const Rule& r : rules) std::printf("%d\t%s: %s\n", r.number, r.lhs.c_str(), r.pattern_text.c_str());
        return 0;
    }
    write_output(argv[3], rules);
    return 0;
}
