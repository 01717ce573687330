#pragma once
// A fill of textured triangles of our own, for the software renderer: SDL's fills each triangle
// through a blend of its own, which makes a mesh of thousands of small cells (a grid effect) cost
// more than a frame. Here each triangle maps the picture affinely and each pixel whose centre lies
// inside takes the nearest texel, copied as it is; the renderer blends the result once.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace host {

// 32-bit pixels, rows `pitch` pixels apart.
struct MeshPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};
struct MeshPicture {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Fills the triangles (`indices` in threes; positions in output pixels, cut towards zero to whole
// ones as SDL's fill cuts them; texture coordinates 0 to 1 over `picture`) into `out`, whose top
// left pixel is at (`originX`, `originY`) of the output. A pixel is filled when its centre lies
// inside; pixels no triangle covers keep what they held, and a pixel on an edge two triangles share
// is filled once (edges are half-open, top and left inclusive). Indices past the vertices are the
// caller's to refuse.
void fillMeshNearest(const MeshPicture& picture, const std::vector<SDL_Vertex>& vertices,
                     const std::vector<int>& indices, const MeshPixels& out, int originX, int originY);

} // namespace host
