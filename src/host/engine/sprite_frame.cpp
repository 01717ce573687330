/*
 * Turns JSON sprite sheets into named frames that share a texture, and keeps them in a cache
 * looked up by name. Parsing only checks and collects plain values; loading then picks the
 * picture, asks the texture cache for it and files the frames. Two maps work together: frames_
 * owns the frames by name, while sheets_ remembers through weak pointers which frames belong to
 * each sheet. Comparing the two tells a sheet's own frames from later replacements of the same
 * name.
 */
#include "host/engine/sprite_frame.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "host/engine/json_file.h"

namespace host {

SpriteFrame::SpriteFrame(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
    : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize)
{}

SpriteFramePtr SpriteFrame::create(TexturePtr texture, Rect rect)
{
    return std::make_shared<SpriteFrame>(std::move(texture), rect, false, Vec2{}, rect.size);
}

SpriteFramePtr SpriteFrame::create(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize)
{
    return std::make_shared<SpriteFrame>(std::move(texture), rect, rotated, offset, originalSize);
}

SpriteFramePtr SpriteFrame::createWithTexture(TexturePtr texture)
{
    // The size has to be read before the next statement moves `texture` away. A null texture gives
    // a frame with a default Size.
    const Size s = texture ? texture->getContentSize() : Size{};
    return create(std::move(texture), Rect{Vec2{}, s});
}

namespace {

// Reads an optional number field; false with `error` set when present but not a number.
bool readNumber(const nlohmann::json& obj, const char* key, const std::string& where, double& out, bool required,
                std::string& error)
{
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) {
            error = jsonFieldPath(where, key) + ": missing";
            return false;
        }
        // An absent optional field leaves `out` untouched, so whatever the caller preset there is
        // the default.
        return true;
    }
    if (!it->is_number()) {
        error = jsonFieldPath(where, key) + ": expected a number";
        return false;
    }
    out = it->get<double>();
    return true;
}

bool readFrame(const std::string& name, const nlohmann::json& v, const std::string& where, SheetFrame& f,
               std::string& error)
{
    if (!v.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    double x = 0, y = 0, w = 0, h = 0;
    if (!readNumber(v, "x", where, x, true, error) || !readNumber(v, "y", where, y, true, error) ||
        !readNumber(v, "w", where, w, true, error) || !readNumber(v, "h", where, h, true, error)) {
        return false;
    }
    if (x < 0 || y < 0) {
        error = jsonFieldPath(where, x < 0 ? "x" : "y") + ": must not be negative";
        return false;
    }
    if (w <= 0 || h <= 0) {
        error = jsonFieldPath(where, w <= 0 ? "w" : "h") + ": must be above 0";
        return false;
    }
    f.name = name;
    f.rect = Rect{x, y, w, h};
    if (auto it = v.find("rotated"); it != v.end()) {
        if (!it->is_boolean()) {
            error = jsonFieldPath(where, "rotated") + ": expected true or false";
            return false;
        }
        f.rotated = it->get<bool>();
    }
    // The untrimmed size defaults to the frame's own: w=40, h=30 without sourceW and sourceH gives
    // an original size of 40x30.
    double sw = w, sh = h;
    if (!readNumber(v, "offsetX", where, f.offset.x, false, error) ||
        !readNumber(v, "offsetY", where, f.offset.y, false, error) ||
        !readNumber(v, "sourceW", where, sw, false, error) || !readNumber(v, "sourceH", where, sh, false, error)) {
        return false;
    }
    if (sw <= 0 || sh <= 0) {
        error = jsonFieldPath(where, sw <= 0 ? "sourceW" : "sourceH") + ": must be above 0";
        return false;
    }
    f.originalSize = Size{sw, sh};
    return true;
}

} // namespace

SheetParse parseSpriteSheet(const nlohmann::json& doc, const std::string& fileName)
{
    SheetParse out;
    // Drops the frames collected so far, so an error in the tenth frame still returns an empty
    // sheet with the error.
    auto fail = [&](const std::string& what) {
        out.sheet = {};
        out.status = LoadStatus::malformed(fileName + ": " + what);
        return out;
    };
    if (!doc.is_object()) {
        return fail("expected an object at the top");
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            return fail("texture: expected a file name");
        }
        out.sheet.texture = it->get<std::string>();
    }
    auto frames = doc.find("frames");
    if (frames == doc.end()) {
        return fail("frames: missing");
    }
    if (!frames->is_object()) {
        return fail("frames: expected an object of frames by name");
    }
    for (auto it = frames->begin(); it != frames->end(); ++it) {
        SheetFrame f;
        std::string error;
        if (!readFrame(it.key(), it.value(), jsonFieldPath("frames", it.key()), f, error)) {
            return fail(error);
        }
        out.sheet.frames.push_back(std::move(f));
    }
    return out;
}

std::string SpriteFrameCache::sheetFileOf(const std::string& sheet)
{
    return jsonFileFor(sheet);
}

LoadStatus SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet)
{
    return load(sheet, nullptr);
}

LoadStatus SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, const std::string& texturePath)
{
    return load(sheet, &texturePath);
}

LoadStatus SpriteFrameCache::load(const std::string& sheet, const std::string* texturePath)
{
    // Records are keyed by the JSON file name, so "ui/a.plist" and "ui/a.json" count as the same
    // sheet.
    const std::string file = sheetFileOf(sheet);
    // A recorded sheet is read again only if one of its frames has gone or been replaced. Pointers
    // are compared, not just names, to notice another frame filed under the same name. A recorded
    // sheet without frames counts as complete, since all_of is true for an empty list. This test
    // comes before `texturePath` is looked at, so a complete sheet keeps the picture it has.
    if (auto it = sheets_.find(file); it != sheets_.end()) {
        const bool complete = std::all_of(it->second.begin(), it->second.end(), [&](const auto& entry) {
            auto f = frames_.find(entry.first);
            return f != frames_.end() && f->second == entry.second.lock();
        });
        if (complete) {
            return LoadStatus::success();
        }
    }
    const JsonFile json = readJsonFile(textures_.resolve(file), file);
    if (!json.status) {
        if (json.status.isMissing()) {
            spdlog::debug("sprite sheet {} is missing", file);
        } else {
            spdlog::warn("{}", json.status.error());
        }
        return json.status;
    }
    SheetParse parsed = parseSpriteSheet(*json.value, file);
    if (!parsed.status) {
        spdlog::warn("{}", parsed.status.error());
        return parsed.status;
    }
    std::string picture;
    // For "ui/icons.json", a texture field of "set.png" gives "ui/set.png", and no field gives
    // "ui/icons.png". An override is taken as it stands. generic_string writes forward slashes on
    // every platform, so the name handed to the texture cache has one form.
    if (texturePath != nullptr && !texturePath->empty()) {
        picture = *texturePath;
    } else if (!parsed.sheet.texture.empty()) {
        picture = (std::filesystem::path(file).parent_path() / parsed.sheet.texture).generic_string();
    } else {
        picture = std::filesystem::path(file).replace_extension(".png").generic_string();
    }
    // A missing picture becomes a placeholder wide enough for every frame.
    Size extent{1, 1};
    for (const auto& f : parsed.sheet.frames) {
        // The rect holds the upright size, but a rotated frame lies on its side in the texture, so
        // the sides swap: a rotated 20x50 frame at x=10 reaches x = 10 + 50 = 60.
        const double w = f.rotated ? f.rect.size.height : f.rect.size.width;
        const double h = f.rotated ? f.rect.size.width : f.rect.size.height;
        extent.width = std::max(extent.width, f.rect.origin.x + w);
        extent.height = std::max(extent.height, f.rect.origin.y + h);
    }
    TexturePtr texture = textures_.addImage(picture, extent);

    auto& record = sheets_[file];
    record.clear();
    for (const auto& f : parsed.sheet.frames) {
        auto existing = frames_.find(f.name);
        SpriteFramePtr frame;
        // Keeping the existing object means sprites that hold it still share it with the cache.
        // Only the texture is compared; a frame of this name on another texture is replaced.
        if (existing != frames_.end() && existing->second->getTexture() == texture) {
            frame = existing->second; // still there from the earlier load
        } else {
            frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
            frame->setName(f.name);
            frames_[f.name] = frame;
        }
        record.emplace_back(f.name, frame);
    }
    return LoadStatus::success();
}

void SpriteFrameCache::addSpriteFrame(const SpriteFramePtr& frame, const std::string& name)
{
    if (!frame) {
        return;
    }
    // A name once given stays: a frame filed under a second name keeps its first name().
    if (frame->name().empty()) {
        frame->setName(name);
    }
    frames_[name] = frame;
}

SpriteFramePtr SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet)
{
    auto it = sheets_.find(sheetFileOf(sheet));
    if (it == sheets_.end()) {
        return;
    }
    for (const auto& [name, weak] : it->second) {
        auto f = frames_.find(name);
        // Erases only the very object recorded for this sheet. If the name now belongs to another
        // frame, lock() gives a different pointer or null, and that frame stays.
        if (f != frames_.end() && f->second == weak.lock()) {
            frames_.erase(f);
        }
    }
    sheets_.erase(it);
}

std::size_t SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A frame filed under several names is held once per name by the cache.
    std::map<const SpriteFrame*, long> cacheHolds;
    for (const auto& kv : frames_) {
        ++cacheHolds[kv.second.get()];
    }
    // The weak pointers in sheets_ don't add to use_count, so a count no higher than the cache's
    // own holds means no outside owner. A frame under two names that is also held by one sprite
    // has 3 against 2 and stays. Without the sprite, 2 <= 2 erases the first name, which lowers
    // the count, and 1 <= 2 erases the second; that is why the test is not ==. The sheet records
    // are kept, so loading the sheet again restores what went.
    return std::erase_if(frames_, [&](const auto& kv) { return kv.second.use_count() <= cacheHolds[kv.second.get()]; });
}

void SpriteFrameCache::removeAllSpriteFrames()
{
    frames_.clear();
    sheets_.clear();
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheet) const
{
    auto it = sheets_.find(sheetFileOf(sheet));
    if (it == sheets_.end()) {
        return false;
    }
    // One surviving frame is enough here, whereas load() skips reading only when all are present.
    // A partly emptied sheet therefore reports as loaded and can still be loaded again to fill the
    // gaps. A sheet without frames gives false.
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& entry) {
        auto f = frames_.find(entry.first);
        return f != frames_.end() && f->second == entry.second.lock();
    });
}

} // namespace host
