// The window code reads bottom to top: each folder of src/ includes only from the folders below
// it. This reads every #include line of src/ and names the file and the include that break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layout in one table: the folders each folder of src/ may include from, besides itself.
// The core (model, storage, rtf) is one unit that links no Qt; its folders use each other.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"model", {"storage", "rtf"}},
        {"storage", {"model", "rtf"}},
        {"rtf", {"model", "storage"}},
        {"ftp", {"model", "storage", "rtf"}},
        {"platform", {"model", "storage", "rtf"}},
        {"widgets", {"platform", "model", "storage", "rtf"}},
        {"editing", {"widgets", "platform", "ftp", "model", "storage", "rtf"}},
        {"document", {"editing", "widgets", "platform", "model", "storage", "rtf"}},
        {"views", {"document", "editing", "widgets", "platform", "model", "storage", "rtf"}},
        {"app", {"views", "document", "editing", "widgets", "platform", "ftp", "model", "storage", "rtf"}},
        {"cli", {"platform", "ftp", "model", "storage", "rtf"}},
    };
    return table;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".inc"};
    return extensions.count(path.extension().string()) > 0;
}

// The folder of src/ a path lies in, or "" when it lies outside src/.
std::string FolderOf(const fs::path& srcRoot, const fs::path& path) {
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(srcRoot));
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return relative.begin()->string();
}

// Every broken rule under srcRoot, one line each: "file: #include "x" (a may not use b)".
std::vector<std::string> Violations(const fs::path& srcRoot) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<std::string> found;
    const auto& table = AllowedIncludes();
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file() || !IsSource(entry.path()))
            continue;
        const std::string file = entry.path().lexically_relative(srcRoot).generic_string();
        const std::string folder = FolderOf(srcRoot, entry.path());
        const auto rules = table.find(folder);
        if (rules == table.end()) {
            found.push_back(file + ": the folder " + folder + " is not in the layer table");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine))
                continue;
            const std::string target = match[2];
            // A quoted include may name a file beside the includer; otherwise it names one under src/.
            fs::path resolved;
            if (match[1] == "\"" && fs::exists(entry.path().parent_path() / target))
                resolved = entry.path().parent_path() / target;
            else if (fs::exists(srcRoot / target))
                resolved = srcRoot / target;
            else
                continue; // a system, Qt or generated header
            const std::string used = FolderOf(srcRoot, resolved);
            if (used.empty() || used == folder || rules->second.count(used))
                continue;
            found.push_back(file + ": #include " + std::string(match[1]) + target +
                            (match[1] == "\"" ? "\"" : ">") + " (" + folder + " may not use " + used + ")");
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines)
        out << "  " << line << '\n';
    return out.str();
}

TEST(IncludeRules, NoFolderOfSrcIncludesOneAboveIt) {
    const fs::path srcRoot = HL_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(srcRoot / "app")) << srcRoot;
    const std::vector<std::string> found = Violations(srcRoot);
    EXPECT_TRUE(found.empty()) << "Includes that break the layering:\n" << Joined(found);
}

// The checker itself, on a small tree: it must see an upward include in each of its spellings.
class IncludeRulesChecker : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("hl-layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        for (const char* folder : {"model", "platform", "widgets", "document", "views", "app"})
            fs::create_directories(m_root / folder);
        Write("model/Item.h", "#pragma once\n");
        Write("widgets/Strings.h", "#pragma once\n#include \"model/Item.h\"\n");
        Write("document/Doc.h", "#pragma once\n#include \"widgets/Strings.h\"\n");
        Write("views/View.h", "#pragma once\n#include \"document/Doc.h\"\n");
        Write("app/Main.cpp", "#include \"views/View.h\"\n#include <QWidget>\n#include <vector>\n");
    }
    void TearDown() override { fs::remove_all(m_root); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root / name) << text; }

    fs::path m_root;
};

TEST_F(IncludeRulesChecker, PassesALayeredTree) {
    EXPECT_TRUE(Violations(m_root).empty()) << Joined(Violations(m_root));
}

TEST_F(IncludeRulesChecker, NamesTheFileAndTheIncludeOfEveryUpwardReach) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"widgets/Bad.cpp", "#include \"document/Doc.h\"\n",
         "widgets/Bad.cpp: #include \"document/Doc.h\" (widgets may not use document)"},
        {"model/Bad.h", "  #  include <widgets/Strings.h>\n",
         "model/Bad.h: #include <widgets/Strings.h> (model may not use widgets)"},
        {"platform/Bad.cpp", "#include \"../views/View.h\"\n",
         "platform/Bad.cpp: #include \"../views/View.h\" (platform may not use views)"},
        {"document/sub/Bad.h", "#include \"views/View.h\"\n",
         "document/sub/Bad.h: #include \"views/View.h\" (document may not use views)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::create_directories((m_root / c.file).parent_path());
        Write(c.file, c.text);
        EXPECT_EQ(Violations(m_root), std::vector<std::string>{c.expected});
        fs::remove(m_root / c.file);
    }
}

TEST_F(IncludeRulesChecker, AFolderMissingFromTheTableIsReported) {
    fs::create_directories(m_root / "gadgets");
    Write("gadgets/Gadget.h", "#pragma once\n");
    EXPECT_EQ(Violations(m_root),
              std::vector<std::string>{"gadgets/Gadget.h: the folder gadgets is not in the layer table"});
}

} // namespace
