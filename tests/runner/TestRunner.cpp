#include "TestRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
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

// Every test class runs with a home folder of its own, so classes that CTest runs side by
// side never see each other's settings, remembered names or recent folders (Qt's test mode
// still writes under $HOME/.qttest). The folder is removed when the class ends.
class PrivateHome
{
public:
    PrivateHome()
    {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "vardelo-test-home-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return;
        m_path = pattern;
        setenv("HOME", m_path.c_str(), 1);
        for (const char* variable :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(variable);
    }
    ~PrivateHome()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string m_path;
};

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
            const PrivateHome home;
            return entry.run(argc - 1, arguments.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:\n", argv[0]);
    for (const Entry& entry : entries())
        std::fprintf(stderr, "  %s\n", entry.name.c_str());
    return 2;
}
