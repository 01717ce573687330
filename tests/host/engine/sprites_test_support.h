/*
 * Each renderer call is appended to one list as a flat record, so a test draws a tree first and
 * then reads back what happened, in order. The scratch folder supplies the root that a texture
 * cache reads from, and the header builders supply bytes to put in it. Those bytes carry a
 * picture's size but no image data, which suits code that reads headers only.
 */
#pragma once
// Helpers for the picture tests: a renderer that records what it is asked to draw, a scratch
// resource folder and tiny picture files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/engine/renderer.h"

namespace sprites_test {

// One record serves all kinds of call; fields that a kind doesn't supply keep their defaults. The
// recorder fills records by position, so moving a field or inserting one before `blend` would put
// values in the wrong place or stop the code compiling.
struct DrawCall {
    enum Kind { Fill, Texture, Text, PushClip, PopClip, BeginTarget, EndTarget, Mesh } kind;
    host::AffineTransform world;
    host::Rect local;
    host::TextureRef texture;
    host::Rect source;
    host::Color4B color;
    bool flipX = false;
    bool flipY = false;
    host::BlendMode blend = host::BlendMode::Normal;
    unsigned long long target = 0;
    bool clearFirst = false;
    std::vector<host::MeshVertex> mesh;
    std::vector<int> indices;

    // Where `local` lands in the world (axis-aligned box).
    host::Rect worldRect() const { return world.apply(local); }
};

class RecordingRenderer : public host::Renderer {
public:
    void fillRect(const host::AffineTransform& world, const host::Rect& local, host::Color4B color) override
    {
        // The two empty braces hold the places of `texture` and `source`, so that the colour
        // reaches its own field.
        calls.push_back({DrawCall::Fill, world, local, {}, {}, color});
    }
    void drawTexture(const host::AffineTransform& world, const host::Rect& local, const host::TextureRef& texture,
                     const host::Rect& source, host::Color4B tint, bool flipX, bool flipY,
                     host::BlendMode blend) override
    {
        calls.push_back({DrawCall::Texture, world, local, texture, source, tint, flipX, flipY, blend});
    }
    void drawMesh(const host::AffineTransform& world, const host::TextureRef& texture,
                  const std::vector<host::MeshVertex>& vertices, const std::vector<int>& indices, host::Color4B tint,
                  host::BlendMode blend) override
    {
        DrawCall c{DrawCall::Mesh, world, {}, texture, {}, tint};
        // Set by name, since `blend` comes after the two flip flags, which a mesh doesn't have.
        // Vertices and indices are copied, so the record outlives the caller's vectors.
        c.blend = blend;
        c.mesh = vertices;
        c.indices = indices;
        calls.push_back(c);
    }
    // The string and style are dropped; a test can see that text was drawn and where, but not what
    // it said.
    void drawText(const host::AffineTransform& world, const host::Rect& local, const std::string&,
                  const host::TextStyle&) override
    {
        calls.push_back({DrawCall::Text, world, local});
    }
    void pushClip(const host::AffineTransform& world, const host::Rect& local) override
    {
        calls.push_back({DrawCall::PushClip, world, local});
    }
    void popClip() override { calls.push_back({DrawCall::PopClip}); }
    void beginTarget(unsigned long long id, host::Size pixelSize, host::Color4B clear, bool clearFirst) override
    {
        DrawCall c{DrawCall::BeginTarget};
        c.target = id;
        // The target's pixel size is stored in `local` as a rectangle at the origin, so here it
        // isn't a position in the scene.
        c.local = host::Rect{host::Vec2{}, pixelSize};
        c.color = clear;
        c.clearFirst = clearFirst;
        calls.push_back(c);
    }
    void endTarget() override { calls.push_back({DrawCall::EndTarget}); }

    // Returns copies in call order. They stay valid after `calls` is cleared, but don't pick up
    // later draws.
    std::vector<DrawCall> ofKind(DrawCall::Kind k) const
    {
        std::vector<DrawCall> out;
        for (const auto& c : calls) {
            if (c.kind == k) {
                out.push_back(c);
            }
        }
        return out;
    }

    // Grows until a test clears it; nothing in this class resets it between draws.
    std::vector<DrawCall> calls;
};

// Compares the four numbers separately with an absolute tolerance, and carries on after a
// mismatch, so one run shows all the components that differ.
inline void expectRectNear(const host::Rect& got, const host::Rect& want, double eps = 1e-9)
{
    EXPECT_NEAR(got.origin.x, want.origin.x, eps);
    EXPECT_NEAR(got.origin.y, want.origin.y, eps);
    EXPECT_NEAR(got.size.width, want.size.width, eps);
    EXPECT_NEAR(got.size.height, want.size.height, eps);
}

// A fresh folder under the system's temporary folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("sprites_") + (info ? info->test_suite_name() : "x") + "_" + (info ? info->name() : "y");
        // Parameterised tests have slashes in their names. Left in, they would make nested
        // folders, and the destructor would remove just the innermost one.
        for (char& ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted earlier run of the same test may have left, since the
        // folder's name is the same each time.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    // A copy would delete the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Creates the folders in `rel` as needed, so "res/a/hero.png" works in an empty root. Binary
    // mode keeps newline bytes in picture data from being translated on Windows. The stream closes
    // on return, so the file is complete for the next reader.
    void write(const std::string& rel, const std::string& bytes) const
    {
        const auto file = path_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

private:
    std::filesystem::path path_;
};

// Most significant byte first, as PNG stores its numbers: 40 becomes 00 00 00 28.
inline void putBe32(std::string& s, std::uint32_t v)
{
    s += char((v >> 24) & 0xff);
    s += char((v >> 16) & 0xff);
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}

// The PNG signature and an IHDR chunk: enough for a header reader.
inline std::string pngHeader(std::uint32_t w, std::uint32_t h)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The chunk's data length: 4 bytes of width, 4 of height and the 5 single-byte fields.
    putBe32(s, 13);
    s += "IHDR";
    putBe32(s, w);
    putBe32(s, h);
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end the string early.
    s += std::string("\x08\x06\x00\x00\x00", 5); // depth, colour type, compression, filter, interlace
    putBe32(s, 0);                               // CRC (not checked)
    return s;
}

// SOI, a JFIF segment, then a baseline frame header.
inline std::string jpegHeader(std::uint16_t w, std::uint16_t h)
{
    std::string s("\xFF\xD8", 2);
    // Brings the total to 2 + 18 = 20 bytes before the frame header. The large-metadata test cuts
    // at exactly 20, so a change of length here must be matched there.
    s += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height goes before width, the reverse of PNG. For 640 x 960 this writes 03 C0 and then 02
    // 80.
    s += char(h >> 8);
    s += char(h & 0xff);
    s += char(w >> 8);
    s += char(w & 0xff);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return s;
}

} // namespace sprites_test
