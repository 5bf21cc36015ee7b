// The code's shape as the includes show it: each folder reaches only the
// layers below it, and no two files need each other, directly or round a
// loop (a header and its source count as one file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes the tree named by the environment, where an empty variable counts as unset. Otherwise it
// climbs from this file, tests/scripts/code_shape_test.cpp, past scripts and tests to the root, so
// moving the file to another depth means changing the number of steps.
fs::path SourceRoot() {
    if (const char* copy = std::getenv("VARN_SOURCE_DIR"); copy && *copy)
        return copy;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The program's folders, each with those it may include besides itself.
// The start-up (main and the application object) stands above the window.
const std::map<std::string, std::set<std::string>>& Layers() {
    // Each set is complete in itself, for nothing is inherited: ui may include app and app may
    // include probe, yet ui may not include probe. A new folder needs an entry here and in the
    // directory lists of the tests below.
    static const std::map<std::string, std::set<std::string>> layers = {
        {"platform/os", {}},
        {"servers", {"platform/os"}},
        {"probe", {"servers", "platform/os"}},
        {"sources", {"servers", "platform/os"}},
        {"launch", {"servers", "platform/os"}},
        {"platform/qt", {"servers", "platform/os"}},
        {"app", {"probe", "sources", "launch", "servers", "platform/os"}},
        {"ui", {"app", "platform/qt", "servers", "platform/os"}},
        {"cli", {"app", "probe", "sources", "launch", "servers", "platform/os"}},
        {"start-up",
         {"ui", "app", "platform/qt", "probe", "sources", "launch", "servers", "platform/os"}},
    };
    return layers;
}

std::string FolderOf(const std::string& unit) {
    // These two must be picked out before the general rule, which would count them as app, and app
    // may not include ui.
    if (unit == "app/main" || unit == "app/BrowserApp")
        return "start-up";
    const std::size_t slash = unit.find('/');
    const std::string top = unit.substr(0, slash);
    // The parts of platform are layers of their own, so the name is cut at the second slash:
    // platform/os/EventPump gives platform/os. A file directly in platform keeps its whole name
    // and so matches no layer.
    if (top == "platform")
        return unit.substr(0, unit.find('/', slash + 1));
    return top;
}

// Every file of the program as a unit ("app/Views" for Views.h and
// Views.cpp), with the units it includes.
std::map<std::string, std::set<std::string>> IncludeGraph() {
    const fs::path root = SourceRoot();
    // Only quoted includes count. The first group leaves out the extension, so "probe/SendRate.h"
    // gives probe/SendRate, the same text as the unit's key in the graph.
    const std::regex include("^\\s*#\\s*include\\s+\"([^\"]+)\\.(h|cpp)\"");
    std::map<std::string, std::set<std::string>> graph;
    for (const char* dir :
         {"app", "ui", "servers", "probe", "sources", "launch", "platform", "cli"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::string unit = fs::relative(e.path(), root).replace_extension().string();
            // Makes the entry even for a unit that includes nothing, since the tests look here to
            // tell the program's own units from others. A header and its source come to the same
            // entry and add to one set.
            std::set<std::string>& needs = graph[unit];
            std::ifstream in(e.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, include) && m[1].str() != unit)
                    needs.insert(m[1].str());
        }
    return graph;
}

TEST(CodeShape, EachFolderIncludesOnlyTheLayersBelowIt) {
    const auto graph = IncludeGraph();
    // With few or no files found, the checks below would pass for want of anything to check.
    ASSERT_GT(graph.size(), 100u) << "the program's sources were not found under " << SourceRoot();
    for (const auto& [unit, needs] : graph) {
        const std::string folder = FolderOf(unit);
        const auto layer = Layers().find(folder);
        // Has to end the test rather than just note the failure, because layer is dereferenced
        // below.
        ASSERT_NE(layer, Layers().end()) << unit << " is in no known layer";
        for (const std::string& need : needs) {
            if (!graph.count(need))
                continue; // made by the build, as the version header is
            const std::string other = FolderOf(need);
            EXPECT_TRUE(other == folder || layer->second.count(other))
                << unit << " (" << folder << ") includes " << need << " (" << other << ")";
        }
    }
}

TEST(CodeShape, NoFilesNeedEachOtherRoundALoop) {
    const auto graph = IncludeGraph();
    // Tarjan's strongly connected components: any of more than one unit is a loop.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    // A std::function, because the lambda must call itself by name. If A and B need each other, A
    // gets 0 and B gets 1; B finds A on the stack and its low falls to 0, so B stays there. Back
    // in A, low and index are both 0, and both units come off as one loop.
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        const auto it = graph.find(unit);
        if (it != graph.end())
            for (const std::string& need : it->second) {
                if (!graph.count(need))
                    continue;
                // A unit already numbered but no longer on the stack belongs to a finished
                // component and cannot lead back here, so neither branch takes it.
                if (!index.count(need)) {
                    visit(need);
                    low[unit] = std::min(low[unit], low[need]);
                } else if (onStack.count(need)) {
                    low[unit] = std::min(low[unit], index[need]);
                }
            }
        // The unit reaches back to an earlier one and stays on the stack, for that one to take off
        // with its own component.
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> component;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            component.push_back(member);
        } while (member != unit);
        if (component.size() > 1)
            loops.push_back(component);
    };
    // No single unit need reach all the others, so the search starts afresh from each one not yet
    // numbered.
    for (const auto& entry : graph)
        if (!index.count(entry.first))
            visit(entry.first);
    for (const auto& loop : loops) {
        std::string names;
        for (const std::string& unit : loop)
            names += (names.empty() ? "" : ", ") + unit;
        ADD_FAILURE() << "these files need each other round a loop: " << names;
    }
}

TEST(CodeShape, OnlyTheDriversTurnPumpsTheWindowsEvents) {
    const fs::path root = SourceRoot();
    // Where each may stand: the pump itself, and the one call of it.
    const std::vector<std::pair<std::string, std::set<std::string>>> allowed = {
        {"processEvents", {"platform/os/EventPump.cpp"}},
        {"PumpWaitingEvents",
         {"platform/os/EventPump.h", "platform/os/EventPump.cpp", "app/RunDriver.cpp"}},
    };
    int nFiles = 0;
    for (const char* dir :
         {"app", "ui", "servers", "probe", "sources", "launch", "platform", "cli"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            ++nFiles;
            // The extension stays on here, unlike in the include graph, because the allowed places
            // are single files.
            const std::string file = fs::relative(e.path(), root).string();
            std::ifstream in(e.path());
            int nLine = 0;
            for (std::string line; std::getline(in, line);) {
                ++nLine;
                // Drops what follows //, so that a comment may name these functions anywhere.
                const std::string code = line.substr(0, line.find("//"));
                for (const auto& [name, places] : allowed)
                    EXPECT_TRUE(code.find(name) == std::string::npos || places.count(file))
                        << file << ":" << nLine << " pumps events: " << line;
            }
        }
    EXPECT_GT(nFiles, 100);
}

TEST(CodeShape, NoHeaderSharesMutableStateAcrossTheProgram) {
    // Shared state is the context's, handed to whoever needs it; a header
    // may name only constants beyond that.
    const fs::path root = SourceRoot();
    // Catches extern declarations that end on their own line, except those of extern "C". From
    // "extern int g_n;" the group takes "int g_n", which lacks const and fails; "extern const int
    // kN;" passes.
    const std::regex shared("^\\s*extern\\s+(?!\"C\")(.*);");
    int nHeaders = 0;
    for (const char* dir :
         {"app", "ui", "servers", "probe", "sources", "launch", "platform", "cli"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".h")
                continue;
            ++nHeaders;
            std::ifstream in(e.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, m, shared)) {
                    EXPECT_NE(m[1].str().find("const"), std::string::npos)
                        << fs::relative(e.path(), root).string() << ": " << line;
                }
            }
        }
    EXPECT_GT(nHeaders, 100);
}

} // namespace
