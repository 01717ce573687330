// Every name the game's code passes by text is checked here once, against the lists that own it: a
// module name at a call site or in an entry point's tag against the module list and its
// not-yet-built list, a scene key against the screen registry. The sources are read as text (the
// names are strings, so the compiler cannot hold them), comments left out; a failure names the
// name, the file and the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/module_list.h"
#include "app/screen_registry.h"
#include "app/startup.h"
#include "source_dir.h"

namespace {

struct Use {
    std::string name;
    std::string file; // relative to src/
    int line = 0;
};

std::ostream& operator<<(std::ostream& out, const Use& use)
{
    return out << "\"" << use.name << "\" (src/" << use.file << ":" << use.line << ")";
}

// The text with its comments blanked out (newlines kept, so that lines still count).
std::string withoutComments(const std::string& text)
{
    std::string out = text;
    enum class In { Code, Line, Block, String, Char } in = In::Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == '"') {
                in = In::String;
            } else if (c == '\'') {
                in = In::Char;
            }
            break;
        case In::Line:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::String:
        case In::Char:
            if (c == '\\') {
                ++i;
            } else if ((in == In::String && c == '"') || (in == In::Char && c == '\'')) {
                in = In::Code;
            }
            break;
        }
    }
    return out;
}

struct Source {
    std::string file;
    std::string code;
};

// The game's sources: everything under src/ but the host, which knows nothing of the game.
const std::vector<Source>& gameSources()
{
    static const std::vector<Source> sources = [] {
        std::vector<Source> out;
        const std::filesystem::path root = std::filesystem::path(BALL_SOURCE_DIR) / "src";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto& path = entry.path();
            const auto ext = path.extension();
            const auto relative = path.lexically_relative(root).generic_string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || relative.starts_with("host/")) {
                continue;
            }
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back({relative, withoutComments(text.str())});
        }
        std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.file < b.file; });
        return out;
    }();
    return sources;
}

// A pattern, and a text every match holds (files without it are not searched: std::regex is slow).
struct Pattern {
    std::string needle;
    std::string regex;
};

// Every first group of the patterns in the game's sources.
std::vector<Use> usesOf(const std::vector<Pattern>& patterns)
{
    std::vector<Use> out;
    for (const auto& pattern : patterns) {
        const std::regex re(pattern.regex);
        for (const auto& source : gameSources()) {
            if (source.code.find(pattern.needle) == std::string::npos) {
                continue;
            }
            for (auto it = std::sregex_iterator(source.code.begin(), source.code.end(), re);
                 it != std::sregex_iterator(); ++it) {
                const auto at = source.code.begin() + (*it).position(1);
                out.push_back(
                    {(*it)[1].str(), source.file, 1 + static_cast<int>(std::count(source.code.begin(), at, '\n'))});
            }
        }
    }
    return out;
}

// A call's first argument (the App) before the string: `app`, `*a`, `a->...` are all one word.
const std::string kAppArgument = R"re([\w*>.-]+\s*,\s*)re";
const std::string kText = R"re("([^"]*)")re";
const std::string kAnyText = R"re("[^"]*")re";

// Where code passes a module by name: `exec`/`has` of the module registry, the screen openers'
// module arguments, the registry's `.module` fields, and the `module` of every entry point tag.
const std::vector<Use>& moduleUses()
{
    static const std::vector<Use> uses = usesOf({
        {"modules()", R"re(modules\(\)\s*\.\s*(?:exec|has)\(\s*(?:std::string\(\s*)?)re" + kText},
        {"runScreenModule", R"re(\brunScreenModule\(\s*)re" + kAppArgument + kText},
        {"switchToScreen", R"re(\bswitchToScreen\(\s*)re" + kAppArgument + kAnyText + R"re(\s*,\s*)re" + kText},
        {"openScreen", R"re(\bopenScreen\(\s*)re" + kAppArgument + kAnyText + R"re(\s*,\s*)re" + kText},
        // The links' opener: a key or the link's arguments, then the module.
        {"open(", R"re(\bopen\(\s*app\s*,\s*\w+\s*,\s*(?:"[^"]*"|LinkArguments\{[^}]*\})\s*,\s*)re" + kText},
        {".module", R"re(\.module\s*=\s*)re" + kText},
        {"module", R"re(\bstring_view\s+module\s*=\s*)re" + kText},
    });
    return uses;
}

// Where code passes a scene key: the switch, the registry's look-ups, the scene table, the screen
// openers' keys and the key fields of links and back actions.
const std::vector<Use>& sceneKeyUses()
{
    static const std::vector<Use> uses = usesOf({
        {"switchScene", R"re(\bswitchScene\(\s*)re" + kAppArgument + kText},
        {"(\"",
         R"re(\b(?:initOf|findScreen|slotOfScene|layoutOfScene|isBattleScene|designSizeFor|setInit|setMusic)\(\s*)re" +
             kText},
        {"SceneTable>", R"re(SceneTable>\(\)\s*\.\s*(?:scene|set)\(\s*)re" + kText},
        {"Screen(", R"re(\b(?:openScreen|switchToScreen)\(\s*)re" + kAppArgument + kText},
        {"open(", R"re(\bopen\(\s*app\s*,\s*\w+\s*,\s*)re" + kText},
        {".key", R"re(\.key\s*=\s*)re" + kText},
        // Anything spelt like a key is one, wherever it stands.
        {"Scene", R"re("([A-Za-z0-9_]*Scene[0-9]*)")re"},
        {"Sence", R"re("([A-Za-z0-9_]*Sence[0-9]*)")re"},
    });
    return uses;
}

// Texts spelt like scene keys that are none of the registry's.
const std::set<std::string> kNotSceneKeys = {
    "EnterGameScene",                      // an entry point of the login module
    "addRandomShopScene",                  // an entry point of the shop module
    "pauseScene",          "resumeScene",  // functions of the battle that nothing calls
    "actorScene",          "xingbieScene", // the old role screens build and keep their own scenes
    "friendInfoScene",                     // the earlier friend info screen builds and keeps its own
    "addFriendScene",                      // and so does the earlier add-friend screen
    "cardInfoScene",                       // and so does the earlier new-card pop-up
    "TT_close_Scene",                      // the VIP details pop-up's close button
    "chouka2Scene",                        // the legacy card manager's second draw scene, built by nothing
    "TT_close_Shop_Scene",                 // the secret shop's close button
    "swallowScene",                        // the swallow screen's key, which the scene list lacks
    "batchSwallowScene",                   // the batch swallow screen builds and keeps its own
};

std::set<std::string_view> knownModules()
{
    std::set<std::string_view> out;
    for (auto name : app::registeredModuleNames()) {
        out.insert(name);
    }
    for (auto name : app::notYetBuiltModules()) {
        out.insert(name);
    }
    return out;
}

TEST(Names, TheScanFindsTheNamesWhereverTheCallsPutThem)
{
    // The scan's own rules, on a made-up source: comments do not count, strings keep "//", and a
    // call broken over lines is still read.
    const std::string text = "exec(\"a\"); // modules().exec(\"b\")\n"
                             "/* modules().exec(\"c\") */ f(\"http://x\"); modules()\n"
                             "    .exec(\n  \"d\");";
    const std::string code = withoutComments(text);
    EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(code.find("\"b\""), std::string::npos);
    EXPECT_EQ(code.find("\"c\""), std::string::npos);
    EXPECT_NE(code.find("\"http://x\""), std::string::npos);
    const std::regex re(R"re(modules\(\)\s*\.\s*(?:exec|has)\(\s*)re" + kText);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(code, m, re));
    EXPECT_EQ(m[1].str(), "d");

    // And it does find the calls in the game: the start of play's module, an entry tag's module
    // and a switch's key, each where it stands.
    const auto has = [](const std::vector<Use>& uses, const std::string& name, const std::string& file) {
        return std::any_of(uses.begin(), uses.end(), [&](const Use& u) { return u.name == name && u.file == file; });
    };
    const auto& modules = moduleUses();
    EXPECT_TRUE(has(modules, "win02a", "screens/home/home_screen.cpp"));
    EXPECT_TRUE(has(modules, "win01b", "app/startup_entries.h"));
    EXPECT_TRUE(has(sceneKeyUses(), "loadScene", "screens/login/login_screen.cpp"));
}

TEST(Names, EveryModuleNamedInCodeIsRegisteredOrNotYetBuilt)
{
    const auto known = knownModules();
    const auto& uses = moduleUses();
    ASSERT_FALSE(uses.empty());
    for (const auto& use : uses) {
        EXPECT_TRUE(known.count(use.name) != 0)
            << "module " << use << " is neither registered nor on the not-yet-built list";
    }
}

TEST(Names, EveryNotYetBuiltModuleIsNamedSomewhere)
{
    // A pending name nothing asks for is a left-over (its module landed under another name, or its
    // caller went).
    std::set<std::string> named;
    for (const auto& use : moduleUses()) {
        named.insert(use.name);
    }
    for (const auto& list : {std::span<const std::string_view>(app::kEntryPreludeModules),
                             std::span<const std::string_view>(app::kCoreModules),
                             std::span<const std::string_view>(app::kDeferredModules)}) {
        for (auto name : list) {
            named.insert(std::string(name));
        }
    }
    for (auto name : app::notYetBuiltModules()) {
        EXPECT_TRUE(named.count(std::string(name)) != 0)
            << "module \"" << name << "\" is not yet built, but nothing names it";
    }
}

TEST(Names, EverySceneKeyInCodeIsInTheScreenRegistry)
{
    const auto& uses = sceneKeyUses();
    ASSERT_FALSE(uses.empty());
    for (const auto& use : uses) {
        if (kNotSceneKeys.count(use.name) != 0) {
            continue;
        }
        EXPECT_NE(app::findScreen(use.name), nullptr) << "scene key " << use << " is not in the screen registry";
    }
    // The exceptions stay true: none of them became a key.
    for (const auto& name : kNotSceneKeys) {
        EXPECT_EQ(app::findScreen(name), nullptr) << name << " is a registry key now: take it off the exceptions";
    }
}

TEST(Names, EveryMemberAskedForByItsTextIsDeclaredByALayout)
{
    // The sweep builds each layout and checks the members declared for it; a member asked for by a
    // text that no layout declares is never checked (a misspelt one would only warn at run time).
    std::set<std::string_view> declared;
    for (const auto& l : app::declaredLayoutMembers()) {
        declared.insert(l.members.begin(), l.members.end());
    }
    const auto uses =
        usesOf({{"layoutMember<", R"re(\blayoutMember<[\w:]+>\(\s*[^,;]+,\s*[^,;]+,\s*)re" + kText + R"re(\s*\))re"}});
    ASSERT_FALSE(uses.empty());
    for (const auto& use : uses) {
        EXPECT_TRUE(declared.count(use.name) != 0) << "member " << use << " is declared by no layout";
    }
}

} // namespace
