#include "TestRunner.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string name;
    TestRunner::Run run;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> table;
    return table;
}

// "…/tests/verify/tst_tool_catalog.cpp" -> "tst_tool_catalog"
std::string baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

bool TestRunner::add(const char* sourceFile, Run run)
{
    entries().push_back({baseName(sourceFile), run});
    return true;
}

// `program TEST [Qt Test arguments]` runs one test class; without a known TEST it lists them.
int main(int argc, char** argv)
{
    if (argc >= 2) {
        for (const Entry& entry : entries()) {
            if (entry.name != argv[1])
                continue;
            std::vector<char*> arguments{argv[0]};
            arguments.insert(arguments.end(), argv + 2, argv + argc);
            arguments.push_back(nullptr);
            return entry.run(argc - 1, arguments.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:\n", argv[0]);
    for (const Entry& entry : entries())
        std::fprintf(stderr, "  %s\n", entry.name.c_str());
    return 2;
}
