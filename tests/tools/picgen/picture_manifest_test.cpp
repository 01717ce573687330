// The picture set against what the game asks for: every picture a layout under res/layouts or a
// sprite sheet names is in res/pictures/manifest.json, every frame a layout names is in a sheet,
// and every generated file has the size the manifest gives (at the set's density).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/engine_services.h"
#include "host/engine/image_header.h"
#include "host/engine/layout.h"
#include "host/engine/layout_types.h"
#include "host/engine/picture_set.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRes = fs::path(BALL_SOURCE_DIR) / "res";
const fs::path kManifest = kRes / "pictures" / "manifest.json";

json readJson(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

std::vector<std::string> layoutNames()
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kRes / "layouts")) {
        if (e.path().extension() == ".json") {
            out.push_back(e.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The pictures a layout asks the texture cache for when it is built: exactly what the reader loads,
// particle and digit-sheet pictures included.
std::vector<std::string> picturesAskedBy(const std::string& layout)
{
    host::EngineServices services(kRes); // without the generated set: particle files still resolve
    host::LayoutReader reader(kRes / "layouts", &services);
    host::registerStandardLayoutTypes(reader, services);
    host::HandlerRegistry handlers;
    host::RegistryBinder binder(handlers);
    auto inst = reader.build(layout, nullptr, binder);
    EXPECT_TRUE(inst) << layout << ": " << (reader.lastError() ? reader.lastError()->text() : "missing");
    return services.textures.cachedKeys();
}

struct PictureNode {
    std::string path;    // node path in the layout
    std::string type;    // node type
    std::string picture; // a picture field's value
    std::string field;   // that field's name
    std::optional<std::pair<double, double>> size;
};

// Every node of a layout that names a picture file or a frame, with the size it gives.
void collect(const json& node, const std::string& path, std::vector<PictureNode>& out)
{
    if (!node.is_object()) {
        return;
    }
    const std::string type = node.value("type", "");
    std::optional<std::pair<double, double>> size;
    if (node.contains("size") && node["size"].is_array() && node["size"].size() == 2) {
        size = std::pair{node["size"][0].get<double>(), node["size"][1].get<double>()};
    }
    for (const char* field : {"file", "normal", "selected", "disabled", "frame"}) {
        if (node.contains(field) && node[field].is_string() && !node[field].get<std::string>().empty()) {
            out.push_back({path, type, node[field].get<std::string>(), field, size});
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        for (std::size_t i = 0; i < node["children"].size(); ++i) {
            collect(node["children"][i], path + "/children[" + std::to_string(i) + "]", out);
        }
    }
}

// Sprite sheets kept under res/ (our own JSON beside the game's ".plist" names): sheet file ->
// its picture and frames.
struct Sheet {
    std::string picture;
    std::set<std::string> frames;
};
std::map<std::string, Sheet> sheetsUnderRes()
{
    std::map<std::string, Sheet> out;
    const std::set<std::string> notSheets = {"layouts", "texts", "data", "devserver", "pictures"};
    for (auto it = fs::recursive_directory_iterator(kRes); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), kRes);
        if (it->is_directory() && it.depth() == 0 && notSheets.count(rel.string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".json") {
            continue;
        }
        const json doc = readJson(it->path());
        if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_object()) {
            continue;
        }
        Sheet s;
        s.picture = doc.contains("texture") && doc["texture"].is_string()
                        ? (rel.parent_path() / doc["texture"].get<std::string>()).generic_string()
                        : fs::path(rel).replace_extension(".png").generic_string();
        for (const auto& [frame, rect] : doc["frames"].items()) {
            s.frames.insert(frame);
        }
        out[rel.generic_string()] = s;
    }
    return out;
}

class PictureManifest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manifest = readJson(kManifest);
        ASSERT_TRUE(manifest.is_object() && manifest.contains("pictures")) << kManifest << " is not readable";
        for (const auto& [name, entry] : manifest["pictures"].items()) {
            names.insert(name);
        }
        const fs::path dir(BALL_PICTURES_DIR);
        auto read = host::readPictureSet(dir);
        ASSERT_TRUE(read.ok()) << read.error() << " (the build draws it with tools/picgen)";
        set = read.value();
        index = readJson(dir / host::kPictureSetIndex);
        if (index.contains("sheets") && index["sheets"].is_object()) {
            for (const auto& [sheet, frames] : index["sheets"].items()) {
                for (const auto& f : frames) {
                    frames_.insert(f.get<std::string>());
                }
            }
        }
    }

    json manifest;
    json index;
    std::set<std::string> names;
    std::set<std::string> frames_; // frames of the manifest's sheets
    host::PictureSet set;
};

// A key given twice is read as its last entry, so the first one's picture silently changes (two
// branches describing one file apart do that when they meet).
TEST(PictureManifestFile, EveryKeyStandsOnceInItsObject)
{
    std::ifstream in(kManifest);
    ASSERT_TRUE(in) << kManifest;
    std::vector<std::set<std::string>> open;
    std::vector<std::string> twice;
    json::parser_callback_t check = [&open, &twice](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end && !open.empty()) {
            open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty()) {
            const auto key = parsed.get<std::string>();
            if (!open.back().insert(key).second) {
                twice.push_back(key);
            }
        }
        return true;
    };
    const json read = json::parse(in, check, false);
    EXPECT_FALSE(read.is_discarded()) << kManifest;
    EXPECT_TRUE(twice.empty()) << "given twice in " << kManifest << ": " << ::testing::PrintToString(twice);
}

TEST_F(PictureManifest, EveryPictureALayoutAsksForIsInTheManifest)
{
    const auto layouts = layoutNames();
    ASSERT_FALSE(layouts.empty());
    for (const auto& layout : layouts) {
        for (const auto& picture : picturesAskedBy(layout)) {
            EXPECT_TRUE(names.count(picture))
                << "layout " << layout << " asks for the picture \"" << picture << "\", which " << kManifest
                << " does not list (add an entry: docs/pictures.md)";
        }
    }
}

TEST_F(PictureManifest, LayoutSizesAndFramesAgreeWithThePictureSet)
{
    const auto sheets = sheetsUnderRes();
    std::set<std::string> frames = frames_;
    for (const auto& [file, sheet] : sheets) {
        frames.insert(sheet.frames.begin(), sheet.frames.end());
    }
    for (const auto& layout : layoutNames()) {
        const json doc = readJson(kRes / "layouts" / (layout + ".json"));
        ASSERT_TRUE(doc.is_object() && doc.contains("root")) << layout;
        std::vector<PictureNode> nodes;
        collect(doc["root"], "root", nodes);
        for (const auto& n : nodes) {
            if (n.field == "frame") {
                EXPECT_TRUE(frames.count(n.picture)) << "layout " << layout << " " << n.path << " shows the frame \""
                                                     << n.picture << "\", which no sprite sheet holds";
                continue;
            }
            // A picture's own size wins once it exists: the size a layout gives for its
            // placeholder must be the same, or the screen changes when the pictures arrive.
            const bool sized =
                n.type == "Sprite" || n.type == "GreySprite" || n.type == "MenuItemImage" || n.type == "ProgressTimer";
            auto it = set.pictures.find(n.picture);
            if (sized && n.size && it != set.pictures.end()) {
                EXPECT_TRUE((host::Size{n.size->first, n.size->second}) == it->second)
                    << "layout " << layout << " " << n.path << " gives \"" << n.picture << "\" the size ["
                    << n.size->first << ", " << n.size->second << "], the manifest [" << it->second.width << ", "
                    << it->second.height << "]";
            }
        }
    }
}

TEST_F(PictureManifest, EverySpriteSheetPictureIsInTheManifest)
{
    for (const auto& [file, sheet] : sheetsUnderRes()) {
        EXPECT_TRUE(names.count(sheet.picture)) << "sprite sheet " << file << " names the picture \"" << sheet.picture
                                                << "\", which " << kManifest << " does not list";
    }
}

TEST_F(PictureManifest, EveryGeneratedFileHasTheManifestsSize)
{
    std::set<std::string> generated;
    for (const auto& [name, size] : set.pictures) {
        generated.insert(name);
    }
    EXPECT_EQ(generated, names) << "the generated set is not the manifest's: rebuild the pictures target";
    for (const auto& [name, entry] : manifest["pictures"].items()) {
        // A size the entry gives itself (others come through "like", or are a sheet's packing).
        if (entry.contains("size") && set.pictures.count(name)) {
            const host::Size own{entry["size"][0].get<double>(), entry["size"][1].get<double>()};
            EXPECT_TRUE(set.pictures.at(name) == own) << name << ": the generated size is not the manifest's";
        }
    }
    for (const auto& [name, size] : set.pictures) {
        const auto header = host::readImageHeaderFile(set.dir / name);
        const auto* ok = std::get_if<host::ImageHeader>(&header);
        ASSERT_NE(ok, nullptr) << name << ": " << std::get<std::string>(header);
        EXPECT_TRUE(ok->pixelSize ==
                    (host::Size{std::round(size.width * set.density), std::round(size.height * set.density)}))
            << name << " is not " << size.width << " x " << size.height << " at density " << set.density;
    }
    for (const auto& [folder, picture] : set.substitutes) {
        EXPECT_TRUE(names.count(picture)) << "the substitute of " << folder << " is not in the manifest";
    }
}

// The game draws with its own small index: it must say what the whole index says.
TEST_F(PictureManifest, TheGamesIndexAgreesWithTheWholeOne)
{
    const auto game = host::readPictureSet(BALL_PICTURES_DIR, false);
    ASSERT_TRUE(game.ok()) << game.error() << " (the build draws it with tools/picgen)";
    EXPECT_EQ(game->density, set.density);
    EXPECT_EQ(game->substitutes, set.substitutes);
    EXPECT_FALSE(set.substitutes.empty());
    EXPECT_TRUE(game->pictures.empty());
}

} // namespace
