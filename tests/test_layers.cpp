// The layers of the product depend on each other in one direction only. The core is
// a stack of folders, each including only those below it:
//   base, random -> forces -> results -> engine -> battle -> runs -> analysis,
// with the panes' tables above the battle; above the core, textio (the files), cli,
// dialogs and app, and the literal rules beside the engine. The core and textio are
// free of Qt, and no two components (a header and its source) include each other in
// a circle. A reverse include fails this test.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/testutil.h"

namespace {

namespace fs = std::filesystem;

// The core's folders from the bottom up: each may include the ones before it.
const std::vector<std::string> kCore = {"base",   "random", "forces", "results",
                                        "engine", "battle", "runs",   "analysis"};

// The core's folders up to the one given, and those given besides.
std::set<std::string> CoreUpTo(const std::string& top, std::set<std::string> besides = {})
{
    for (const std::string& layer : kCore) {
        besides.insert(layer);
        if (layer == top)
            break;
    }
    return besides;
}

std::map<std::string, std::set<std::string>> AllowedIncludes()
{
    std::map<std::string, std::set<std::string>> allowed;
    for (std::size_t i = 0; i < kCore.size(); ++i)
        allowed[kCore[i]] = i == 0 ? std::set<std::string>() : CoreUpTo(kCore[i - 1]);
    allowed["random"].clear(); // beside base, not above it
    allowed["tables"] = CoreUpTo("battle");
    allowed["rules"] = CoreUpTo("battle");
    allowed["textio"] = CoreUpTo("analysis");
    allowed["cli"] = CoreUpTo("analysis", {"textio"});
    allowed["dialogs"] = CoreUpTo("battle", {"Qt"});
    allowed["res"] = {"Qt"};
    allowed["app"] = CoreUpTo("analysis", {"tables", "textio", "dialogs", "res", "Qt"});
    return allowed;
}

// What each layer may include besides itself and the standard library.
const std::map<std::string, std::set<std::string>> kAllowed = AllowedIncludes();

struct Include {
    std::string file; // relative to the root, e.g. "app/mainframe.cpp"
    int line;
    std::string target; // "battle/battle.h", or "Qt" for a Qt header
};

// The target of an include directive and whether it is in angle brackets; false for
// any other line.
bool ParseInclude(const std::string& line, std::string& target, bool& angled)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return false;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '<' && line[at] != '"'))
        return false;
    angled = line[at] == '<';
    const std::size_t end = line.find(angled ? '>' : '"', at + 1);
    if (end == std::string::npos)
        return false;
    target = line.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Include> ReadIncludes(const fs::path& root)
{
    std::vector<Include> includes;
    for (const auto& [layer, allowed] : kAllowed) {
        if (!fs::is_directory(root / layer))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::string target;
                bool angled = false;
                if (!ParseInclude(text, target, angled))
                    continue;
                if (angled) {
                    if (target.empty() || target[0] != 'Q')
                        continue; // the standard library, or a platform header
                    target = "Qt";
                }
                includes.push_back({fs::relative(entry.path(), root).generic_string(), line, target});
            }
        }
    }
    return includes;
}

std::string LayerOf(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

// A header and its source are one component: "app/mainframe".
std::string ComponentOf(const std::string& path)
{
    return path.substr(0, path.rfind('.'));
}

// Every include that leaves its layer in a direction it may not take.
std::vector<std::string> ReverseIncludes(const fs::path& root)
{
    std::vector<std::string> found;
    for (const Include& include : ReadIncludes(root)) {
        const std::string from = LayerOf(include.file);
        const std::string to = include.target == "Qt" ? "Qt" : LayerOf(include.target);
        if (to != from && kAllowed.at(from).count(to) == 0)
            found.push_back(include.file + ":" + std::to_string(include.line) + " includes " +
                            include.target);
    }
    return found;
}

// The components of one cycle of includes, or none.
std::vector<std::string> IncludeCycle(const fs::path& root)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : ReadIncludes(root)) {
        const std::string from = ComponentOf(include.file);
        const std::string to = ComponentOf(include.target);
        if (include.target != "Qt" && from != to)
            edges[from].insert(to);
    }
    enum class Mark { None, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    const auto visit = [&](const auto& self, const std::string& node) -> bool {
        marks[node] = Mark::OnPath;
        path.push_back(node);
        for (const std::string& next : edges[node]) {
            if (marks[next] == Mark::OnPath) {
                cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                cycle.push_back(next);
                return true;
            }
            if (marks[next] == Mark::None && self(self, next))
                return true;
        }
        path.pop_back();
        marks[node] = Mark::Done;
        return false;
    };
    for (const auto& [node, targets] : std::map(edges))
        if (marks[node] == Mark::None && visit(visit, node))
            return cycle;
    return {};
}

std::string Joined(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : separator) + line;
    return text;
}

TEST(Layers, EveryIncludeGoesDownward)
{
    EXPECT_EQ(Joined(ReverseIncludes(SKIRMA_SOURCE_DIR), "\n"), "");
}

TEST(Layers, NoComponentsIncludeEachOtherInACircle)
{
    EXPECT_EQ(Joined(IncludeCycle(SKIRMA_SOURCE_DIR), " -> "), "");
}

// The literal rules are the engine's oracle only while they work everything out
// themselves: they may read the forces and draw, never use the engine's arithmetic.
TEST(Layers, TheLiteralRulesUseNoneOfTheEnginesArithmetic)
{
    const std::set<std::string> engine = {"forces/shipmath.h",      "engine/killpowers.h",
                                          "engine/combatsetup.h",   "engine/choicetable.h",
                                          "engine/drawreduction.h", "engine/combatengine.h",
                                          "engine/threatcover.h"};
    std::vector<std::string> found;
    for (const Include& include : ReadIncludes(SKIRMA_SOURCE_DIR))
        if (LayerOf(include.file) == "rules" && engine.count(include.target) != 0)
            found.push_back(include.file + " includes " + include.target);
    EXPECT_EQ(Joined(found, "\n"), "");
}

TEST(Layers, TheCheckFindsReverseIncludesAndCycles)
{
    const fs::path root = TestDir() / "tree";
    // Each file with its includes: one that goes down, and those that run against the order.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"battle/battle.h", "#include <vector>\n#include \"textio/reader.h\"\n"},
        {"engine/combat.cpp", "#include \"battle/battle.h\"\n#include <QObject>\n"},
        {"forces/race.h", "#include \"base/roundedpow.h\"\n#include \"results/statistics.h\"\n"},
        {"random/seededstream.h", "#include \"base/portability.h\"\n"},
        {"tables/forcestable.cpp", "#include \"battle/battle.h\"\n#include \"runs/batchrunner.h\"\n"},
        {"app/frame.h", "#include <QWidget>\n#include \"tables/forcestable.h\"\n"},
        {"app/frame.cpp", "#include \"app/frame.h\"\n#include \"app/doc.h\"\n"},
        {"app/doc.cpp", "  #  include \"app/frame.h\"\n"},
    };
    for (const auto& [file, text] : files) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    EXPECT_EQ(ReverseIncludes(root),
              (std::vector<std::string>{"battle/battle.h:2 includes textio/reader.h",
                                        "engine/combat.cpp:1 includes battle/battle.h",
                                        "engine/combat.cpp:2 includes Qt",
                                        "forces/race.h:2 includes results/statistics.h",
                                        "random/seededstream.h:1 includes base/portability.h",
                                        "tables/forcestable.cpp:2 includes runs/batchrunner.h"}));
    EXPECT_EQ(Joined(IncludeCycle(root), " -> "), "app/doc -> app/frame -> app/doc");
}

} // namespace
