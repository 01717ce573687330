/*
 * Stores copies of the arguments of text, picture and rectangle calls in order, so a test can draw
 * a node and then read what it asked for. Entries pile up, so a separate recorder is needed for
 * each draw that is to be counted alone.
 */
#pragma once
// A renderer that writes down what it is asked to draw, for the widget tests.

#include <string>
#include <vector>

#include "host/engine/renderer.h"

namespace widgets_test {

struct RecordingRenderer : host::Renderer {
    struct Text {
        host::Rect local;
        std::string text;
        host::TextStyle style;
        // The lower-left corner of `local` after the world transform; `local` itself stays in the
        // node's own units.
        host::Vec2 worldOrigin;
    };
    struct Picture {
        host::Rect local;
        host::TextureRef texture;
        host::Rect source;
    };
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<host::Rect> rects;
    // Counts pushes only. popClip leaves it alone, so this is a total and not the current depth.
    int clips = 0;

    void fillRect(const host::AffineTransform&, const host::Rect& local, host::Color4B) override
    {
        rects.push_back(local);
    }
    void drawTexture(const host::AffineTransform&, const host::Rect& local, const host::TextureRef& texture,
                     const host::Rect& source, host::Color4B, bool, bool, host::BlendMode) override
    {
        pictures.push_back({local, texture, source});
    }
    void drawText(const host::AffineTransform& world, const host::Rect& local, const std::string& utf8,
                  const host::TextStyle& style) override
    {
        texts.push_back({local, utf8, style, world.apply(local.origin)});
    }
    void pushClip(const host::AffineTransform&, const host::Rect&) override { ++clips; }
    void popClip() override {}
    void beginTarget(unsigned long long, host::Size, host::Color4B, bool) override {}
    void endTarget() override {}
};

} // namespace widgets_test
