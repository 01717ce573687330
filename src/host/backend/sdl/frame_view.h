#pragma once
// Where the device frame sits in the window's output: scaled uniformly to fit, centred, with bars
// on the sides that do not fit. Frame pixels run y up from the frame's bottom left; output
// pixels y down from the output's top left.

#include "host/engine/geometry.h"

namespace host {

struct FrameView {
    Size frame{640, 960};
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    // The frame fitted into an output of `outputWidth` x `outputHeight` pixels.
    static FrameView fit(Size frame, int outputWidth, int outputHeight);

    // Frame pixels (y up) to output pixels (y down).
    AffineTransform frameToOutput() const;
    // Design units to output pixels, given the director's design-to-frame mapping.
    AffineTransform designToOutput(const AffineTransform& designToFrame) const
    {
        return designToFrame.then(frameToOutput());
    }
    Vec2 outputToFrame(Vec2 output) const { return frameToOutput().inverted().apply(output); }
    // The frame's box in output pixels.
    Rect outputRect() const { return Rect{offsetX, offsetY, frame.width * scale, frame.height * scale}; }
};

// Pixels of a picture `height` high, y up from its bottom left, to y down from its top left.
AffineTransform flipToTopDown(double height);

} // namespace host
