#!/usr/bin/python3
"""Draws the game's pictures from the manifest into a folder the game searches after res/.

    picgen.py --manifest res/pictures/manifest.json --out build/pictures

Writes every picture at the manifest's density, each sheet's frame file beside its picture, and the
index pictures.json (density, sizes, substitutes) that the tests read, and pictures_game.json (the
density and substitutes alone) that the game reads at start. Files that an earlier run wrote and
this one does not are removed. See docs/pictures.md.
"""

import argparse
import hashlib
import json
import math
import os
import random
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kinds_battle  # noqa: E402
import kinds_faces  # noqa: E402
import kinds_game  # noqa: E402
import kinds_scenery  # noqa: E402
import kinds_ui  # noqa: E402
import manifest as manifest_mod  # noqa: E402
from paint import Fonts  # noqa: E402

KINDS = {**kinds_ui.KINDS, **kinds_game.KINDS, **kinds_battle.KINDS, **kinds_faces.KINDS,
         **kinds_scenery.KINDS}
INDEX = "pictures.json"
GAME_INDEX = "pictures_game.json"
SHEET_PADDING = 1  # design units between a sheet's frames


class Style:
    """What every kind draws with: the one palette, radii, strokes and font of the set."""

    def __init__(self, m):
        self.m = m
        self.fonts = Fonts(m.font)

    def colour(self, name):
        return self.m.colour(name)

    def radius(self, name):
        return self.m.radius[name]

    def stroke(self, name):
        return self.m.stroke[name]

    @staticmethod
    def random(name):
        """The same scattering for the same picture on every run."""
        return random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:16], 16))


def pixels(size, density):
    return max(1, round(size[0] * density)), max(1, round(size[1] * density))


def draw(pic, style, density):
    w, h = pixels(pic.size, density)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.scale(density, density)
    KINDS[pic.kind](ctx, pic, style)
    surface.flush()
    return surface


def pack(frames):
    """Shelf packing of (name, (w, h)) in design units: positions and the sheet's size."""
    order = sorted(frames, key=lambda f: (-f[1][1], f[0]))
    area = sum((w + SHEET_PADDING) * (h + SHEET_PADDING) for _, (w, h) in order)
    width = max(max(w for _, (w, _) in order), math.ceil(math.sqrt(area) * 1.2))
    x = y = shelf = right = 0
    places = {}
    for name, (w, h) in order:
        if x > 0 and x + w > width:
            x, y, shelf = 0, y + shelf + SHEET_PADDING, 0
        places[name] = (x, y)
        right = max(right, x + w)
        x += w + SHEET_PADDING
        shelf = max(shelf, h)
    return places, (math.ceil(right), math.ceil(y + shelf))


def draw_sheet(pic, style, density):
    frames = [(f.name, f.size) for f in pic.frames]
    places, size = pack(frames)
    w, h = pixels(size, density)
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(sheet)
    rects = {}
    for f in pic.frames:
        x, y = places[f.name]
        ctx.set_source_surface(draw(f, style, density), round(x * density), round(y * density))
        ctx.paint()
        rects[f.name] = {"x": x, "y": y, "w": f.size[0], "h": f.size[1]}
    sheet.flush()
    doc = {"texture": os.path.basename(pic.name), "frames": rects}
    return sheet, size, doc


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def write_png(surface, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    surface.write_to_png(tmp)
    os.replace(tmp, path)


def earlier_files(out):
    try:
        with open(os.path.join(out, INDEX), encoding="utf-8") as f:
            return set(json.load(f).get("files", []))
    except (OSError, ValueError, AttributeError):
        return set()


def generate(m, out):
    style = Style(m)
    index = {"density": m.density, "pictures": {}, "sheets": {}, "substitutes": m.substitutes, "files": []}
    before = earlier_files(out)
    for pic in m.pictures:
        target = os.path.join(out, pic.name)
        if pic.kind == "sheet":
            surface, size, doc = draw_sheet(pic, style, m.density)
            frames_file = os.path.splitext(pic.name)[0] + ".json"
            write_file(os.path.join(out, frames_file), json.dumps(doc, indent=1, sort_keys=True).encode())
            index["sheets"][frames_file] = sorted(doc["frames"])
            index["files"].append(frames_file)
        else:
            surface, size = draw(pic, style, m.density), pic.size
        write_png(surface, target)
        index["pictures"][pic.name] = {"kind": pic.kind, "size": list(size)}
        index["files"].append(pic.name)
    for stale in sorted(before - set(index["files"])):
        path = os.path.join(out, stale)
        if os.path.realpath(path).startswith(os.path.realpath(out) + os.sep) and os.path.isfile(path):
            os.remove(path)
    index["files"].sort()
    game = {"density": index["density"], "substitutes": index["substitutes"]}
    write_file(os.path.join(out, GAME_INDEX), json.dumps(game, indent=1, sort_keys=True, ensure_ascii=False).encode())
    write_file(os.path.join(out, INDEX), json.dumps(index, indent=1, sort_keys=True, ensure_ascii=False).encode())
    return index


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    try:
        m = manifest_mod.load(args.manifest)
    except manifest_mod.ManifestError as e:
        print(f"picgen: {e}", file=sys.stderr)
        return 1
    index = generate(m, args.out)
    print(f"picgen: {len(index['pictures'])} pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
