#include "frontend/callgraph.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "driver/cerror.h"
#include "frontend/symtbl.h"
#include "preprocessor/scan.h"

namespace {

struct call_edge_t {
    unsigned callee;  // node index
    unsigned lineno;
};

struct call_node_t {
    std::string name;
    bool defined = false;
    bool static_storage = false;
    std::vector<call_edge_t> calls;
};

// Functions by name: a block-scope declaration of a function is a record of
// its own, but names the same function.
std::vector<call_node_t> nodes;
std::unordered_map<std::string, unsigned> node_index;

unsigned _node(const symbol_t* fsym) {
    auto [it, added] = node_index.try_emplace(fsym->name, static_cast<unsigned>(nodes.size()));
    if (added) nodes.push_back(call_node_t{fsym->name, false, false, {}});
    return it->second;
}

// The strongly connected components of the graph of defined functions
// (Tarjan's, without recursion: a long chain of calls must not exhaust the
// compiler's own stack).  component[v] numbers v's component.
std::vector<unsigned> _components() {
    const unsigned n = static_cast<unsigned>(nodes.size());
    constexpr unsigned kUnseen = ~0u;
    std::vector<unsigned> index(n, kUnseen), low(n, 0), component(n, kUnseen);
    std::vector<unsigned> stack;
    std::vector<bool> on_stack(n, false);
    struct frame_t {
        unsigned v;
        size_t next_edge;
    };
    std::vector<frame_t> frames;
    unsigned counter = 0, components = 0;
    for (unsigned root = 0; root < n; root++) {
        if (index[root] != kUnseen || !nodes[root].defined) continue;
        frames.push_back({root, 0});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        on_stack[root] = true;
        while (!frames.empty()) {
            frame_t& f = frames.back();
            const unsigned v = f.v;
            if (f.next_edge < nodes[v].calls.size()) {
                const unsigned w = nodes[v].calls[f.next_edge++].callee;
                if (!nodes[w].defined) continue;
                if (index[w] == kUnseen) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    on_stack[w] = true;
                    frames.push_back({w, 0});
                } else if (on_stack[w] && index[w] < low[v]) {
                    low[v] = index[w];
                }
                continue;
            }
            if (low[v] == index[v]) {
                unsigned w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    on_stack[w] = false;
                    component[w] = components;
                } while (w != v);
                components++;
            }
            frames.pop_back();
            if (!frames.empty()) {
                const unsigned u = frames.back().v;
                if (low[v] < low[u]) low[u] = low[v];
            }
        }
    }
    return component;
}

// The shortest cycle from `start` back to itself within its component, as
// "a -> b -> a", and the line of the call that closes it.
std::string _cycle_through(unsigned start, const std::vector<unsigned>& component, unsigned* lineno) {
    constexpr unsigned kNone = ~0u;
    std::unordered_map<unsigned, unsigned> parent;  // node -> the edge's caller
    std::unordered_map<unsigned, unsigned> line;    // node -> the line of that call
    std::vector<unsigned> queue{start};
    unsigned last = kNone;
    for (size_t head = 0; head < queue.size() && last == kNone; head++) {
        const unsigned v = queue[head];
        for (const call_edge_t& e : nodes[v].calls) {
            if (component[e.callee] != component[start] || !nodes[e.callee].defined) continue;
            if (e.callee == start) {
                last = v;
                *lineno = e.lineno;
                break;
            }
            if (parent.try_emplace(e.callee, v).second) {
                line[e.callee] = e.lineno;
                queue.push_back(e.callee);
            }
        }
    }
    std::vector<unsigned> path;
    for (unsigned v = last; v != start && v != kNone; v = parent[v]) path.push_back(v);
    std::string text = nodes[start].name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) text += " -> " + nodes[*it].name;
    return text + " -> " + nodes[start].name;
}

}  // namespace

void note_function_call(const symbol_t* caller, const symbol_t* callee, unsigned lineno) {
    if (!caller || !callee) return;
    const unsigned from = _node(caller);
    const unsigned to = _node(callee);
    nodes[from].calls.push_back(call_edge_t{to, lineno});
}

void note_static_storage(const symbol_t* fsym) {
    if (fsym) nodes[_node(fsym)].static_storage = true;
}

void note_function_defined(const symbol_t* fsym) {
    if (fsym) nodes[_node(fsym)].defined = true;
}

void check_recursion_under_static_locals() {
    const std::vector<unsigned> component = _components();
    std::vector<unsigned> size(nodes.size(), 0);
    std::vector<bool> self_call(nodes.size(), false);
    for (unsigned v = 0; v < nodes.size(); v++) {
        if (!nodes[v].defined) continue;
        size[component[v]]++;
        for (const call_edge_t& e : nodes[v].calls)
            if (e.callee == v) self_call[component[v]] = true;
    }
    // One report per cycle of calls, through its first function (in the
    // order the file names them) that holds static storage.
    std::vector<bool> reported(nodes.size(), false);
    for (unsigned v = 0; v < nodes.size(); v++) {
        if (!nodes[v].defined || !nodes[v].static_storage) continue;
        const unsigned c = component[v];
        if (reported[c] || (size[c] < 2 && !self_call[c])) continue;
        reported[c] = true;
        unsigned lineno = 0;
        const std::string cycle = _cycle_through(v, component, &lineno);
        // The parse is over: the report names the line of the call that
        // closes the cycle rather than the end of the file.
        const int saved = yylineno;
        if (lineno) yylineno = static_cast<int>(lineno);
        post_error(1150, nodes[v].name.c_str(), cycle.c_str());
        yylineno = saved;
    }
}

void callgraph_reset() {
    nodes.clear();
    node_index.clear();
}
