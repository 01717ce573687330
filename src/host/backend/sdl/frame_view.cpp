/*
 * Works out the scale and centring of a frame in an output, and the transforms from y-up to y-down
 * pixels.
 */
#include "host/backend/sdl/frame_view.h"

#include <algorithm>

namespace host {

FrameView FrameView::fit(Size frame, int outputWidth, int outputHeight)
{
    FrameView v;
    v.frame = frame;
    if (frame.width <= 0 || frame.height <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return v;
    }
    // A 640 by 960 frame in a 1280 by 960 output gets min(2, 1) = 1 and an offsetX of 320.
    v.scale = std::min(outputWidth / frame.width, outputHeight / frame.height);
    v.offsetX = (outputWidth - frame.width * v.scale) / 2;
    v.offsetY = (outputHeight - frame.height * v.scale) / 2;
    return v;
}

AffineTransform FrameView::frameToOutput() const
{
    AffineTransform t;
    t.a = scale;
    t.d = -scale;
    t.tx = offsetX;
    t.ty = offsetY + frame.height * scale;
    return t;
}

AffineTransform flipToTopDown(double height)
{
    AffineTransform t;
    t.d = -1;
    t.ty = height;
    return t;
}

} // namespace host
