#pragma once
// Sprite frames (a part of a texture) and the sprite-frame cache with our sprite-sheet files
// (docs/sprite-sheets.md). Game code names sheets "foo.plist"; the file read is "foo.json" beside it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine/geometry.h"
#include "host/engine/load_status.h"
#include "host/engine/texture.h"

namespace host {

class SpriteFrame;
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrame {
public:
    // `rect`: pixels in the texture, origin at its top left, y down, with the size the picture
    // shows (a rotated frame occupies rect.height x rect.width of the texture, turned 90 degrees
    // clockwise). `offset`: how far the trimmed rect's centre lies from the centre of the
    // untrimmed picture (design units, y up). `originalSize`: the untrimmed size.
    SpriteFrame(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

    static SpriteFramePtr create(TexturePtr texture, Rect rect);
    static SpriteFramePtr create(TexturePtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    // The whole texture.
    static SpriteFramePtr createWithTexture(TexturePtr texture);

    const TexturePtr& getTexture() const { return texture_; }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    // The name it has in its sheet (empty for frames made in code).
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

// One frame of a parsed sheet.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct ParsedSheet {
    std::string texture; // as written in the file; empty when absent
    std::vector<SheetFrame> frames;
};

struct SheetParse {
    ParsedSheet sheet;
    LoadStatus status = LoadStatus::success();
};

// Checks and reads a sheet; errors name `fileName` and the field.
SheetParse parseSpriteSheet(const nlohmann::json& doc, const std::string& fileName);

class SpriteFrameCache {
public:
    explicit SpriteFrameCache(TextureCache& textures) : textures_(textures) {}
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // "dir/foo.plist" -> "dir/foo.json"; other names unchanged.
    static std::string sheetFileOf(const std::string& sheet);

    // Adds the frames of a sheet. The picture is the sheet's "texture" (beside the sheet), or the
    // sheet's own name with ".png"; `texturePath` (relative to the resource root) overrides both.
    // A malformed sheet adds nothing. Loading a sheet again adds back only the frames that were
    // removed since.
    LoadStatus addSpriteFramesWithFile(const std::string& sheet);
    LoadStatus addSpriteFramesWithFile(const std::string& sheet, const std::string& texturePath);
    // A later frame of the same name replaces the earlier.
    void addSpriteFrame(const SpriteFramePtr& frame, const std::string& name);

    // Null when absent.
    SpriteFramePtr spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that sheet added (unless since replaced by another sheet's frame).
    void removeSpriteFramesFromFile(const std::string& sheet);
    // Removes every frame that only the cache holds; gives how many went.
    std::size_t removeUnusedSpriteFrames();
    void removeAllSpriteFrames();

    std::size_t frameCount() const { return frames_.size(); }
    bool isSheetLoaded(const std::string& sheet) const;

private:
    LoadStatus load(const std::string& sheet, const std::string* texturePath);

    TextureCache& textures_;
    std::map<std::string, SpriteFramePtr> frames_;
    // sheet file key -> (frame name, frame it added)
    std::map<std::string, std::vector<std::pair<std::string, std::weak_ptr<SpriteFrame>>>> sheets_;
};

} // namespace host
