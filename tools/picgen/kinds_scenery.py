"""A chapter's landmark on the world map: a piece of scenery on a round tile.

The chapter number picks the scene and the tile's colour from two lists of coprime lengths, so
neighbouring chapters always differ and no two of the first forty look alike.
"""

import math

import cairo

from paint import WHITE, fill_stroke, radial, star_path, vertical

SCENES = ("castle", "forest", "tower", "cave", "volcano", "harbour", "temple", "peak")
TILES = ("green", "blue", "amber", "dusk", "slate")
# The palette names the scenes draw with, besides their tile.
COLOURS = ("ink", "cream", "grey", "slate", "gold", "amber", "red", "green", "blue", "navy", "orange")


def scene_of(chapter):
    return SCENES[(chapter - 1) % len(SCENES)]


def tile_of(chapter):
    return TILES[(chapter - 1) % len(TILES)]


def _shade(c, y0, y1):
    return vertical(y0, y1, [(0, c.lighter(0.3)), (1, c.darker(0.3))])


def _ground(ctx, c, ink):
    """The mound every scene stands on."""
    ctx.save()
    ctx.translate(50, 80)
    ctx.scale(36, 11)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    fill_stroke(ctx, _shade(c, 69, 91), ink, 2)


def _poly(ctx, points):
    ctx.new_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def _battlements(ctx, x, y, w, teeth):
    """A wall top of `teeth` merlons from (x, y) to (x + w, y)."""
    step = w / (teeth * 2 - 1)
    ctx.move_to(x, y + 6)
    for i in range(teeth):
        left = x + i * step * 2
        ctx.line_to(left, y)
        ctx.line_to(left + step, y)
        ctx.line_to(left + step, y + 6 if i < teeth - 1 else y)
        if i < teeth - 1:
            ctx.line_to(left + step * 2, y + 6)


def _castle(ctx, s):
    _ground(ctx, s["green"], s["ink"])
    stone = s["grey"]
    for x in (20, 64):  # the two towers
        ctx.new_path()
        _battlements(ctx, x, 26, 16, 2)
        ctx.line_to(x + 16, 80)
        ctx.line_to(x, 80)
        ctx.close_path()
        fill_stroke(ctx, _shade(stone, 26, 80), s["ink"], 2)
    ctx.new_path()
    _battlements(ctx, 34, 42, 32, 3)
    ctx.line_to(66, 80)
    ctx.line_to(34, 80)
    ctx.close_path()
    fill_stroke(ctx, _shade(stone.lighter(0.1), 42, 80), s["ink"], 2)
    ctx.new_path()
    ctx.move_to(43, 80)
    ctx.line_to(43, 64)
    ctx.arc(50, 64, 7, math.pi, 0)
    ctx.line_to(57, 80)
    ctx.close_path()
    fill_stroke(ctx, s["ink"].lighter(0.15), s["ink"], 1.5)
    for x in (28, 72):
        ctx.rectangle(x - 2, 40, 4, 8)
        fill_stroke(ctx, s["ink"])
    ctx.move_to(28, 26)
    ctx.line_to(28, 10)
    s["ink"].use(ctx)
    ctx.set_line_width(2)
    ctx.stroke()
    _poly(ctx, [(28, 10), (42, 14), (28, 18)])
    fill_stroke(ctx, s["red"], s["ink"], 1.5)


def _tree(ctx, s, x, base, h, c):
    ctx.rectangle(x - 2.5, base - h * 0.3, 5, h * 0.3)
    fill_stroke(ctx, s["amber"].darker(0.4), s["ink"], 1.5)
    for i, (w, top) in enumerate(((1.0, 0.55), (0.8, 0.8), (0.55, 1.0))):
        y = base - h * 0.3 - i * h * 0.18
        _poly(ctx, [(x - h * 0.3 * w, y), (x, base - h * top - 0), (x + h * 0.3 * w, y)])
        fill_stroke(ctx, _shade(c, base - h, base), s["ink"], 1.5)


def _forest(ctx, s):
    _ground(ctx, s["green"].darker(0.2), s["ink"])
    g = s["green"]
    for x, base, h, k in ((30, 74, 44, 0.15), (70, 74, 46, 0.1), (50, 82, 60, 0.0), (22, 86, 32, 0.25),
                          (78, 86, 34, 0.2)):
        _tree(ctx, s, x, base, h, g.darker(k))


def _tower(ctx, s):
    _ground(ctx, s["grey"].darker(0.1), s["ink"])
    stone = s["cream"].darker(0.15)
    _poly(ctx, [(38, 82), (41, 34), (59, 34), (62, 82)])
    fill_stroke(ctx, _shade(stone, 34, 82), s["ink"], 2)
    for y in (48, 62):
        ctx.move_to(40, y)
        ctx.line_to(60, y)
    s["ink"].alpha(0.4).use(ctx)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.rectangle(36, 30, 28, 6)
    fill_stroke(ctx, stone.darker(0.15), s["ink"], 1.5)
    _poly(ctx, [(34, 31), (50, 8), (66, 31)])
    fill_stroke(ctx, _shade(s["navy"].lighter(0.2), 8, 31), s["ink"], 2)
    ctx.arc(50, 50, 4, 0, 2 * math.pi)
    fill_stroke(ctx, s["gold"], s["ink"], 1.5)
    star_path(ctx, 50, 7, 5, 2)
    fill_stroke(ctx, s["gold"], s["ink"], 1)


def _cave(ctx, s):
    _ground(ctx, s["amber"].darker(0.3), s["ink"])
    rock = s["slate"].lighter(0.2)
    ctx.new_path()
    ctx.move_to(12, 80)
    ctx.curve_to(14, 50, 30, 24, 52, 22)
    ctx.curve_to(74, 22, 88, 48, 88, 80)
    ctx.close_path()
    fill_stroke(ctx, _shade(rock, 22, 80), s["ink"], 2)
    ctx.new_path()
    ctx.move_to(34, 80)
    ctx.curve_to(34, 60, 42, 48, 50, 48)
    ctx.curve_to(60, 48, 66, 60, 66, 80)
    ctx.close_path()
    fill_stroke(ctx, radial(50, 70, 2, 24, [(0, s["ink"].lighter(0.1)), (1, s["ink"])]), s["ink"], 1.5)
    for x in (44, 56):  # eyes in the dark
        ctx.arc(x, 64, 2.2, 0, 2 * math.pi)
        fill_stroke(ctx, s["gold"])
    for x, y in ((24, 44), (70, 36), (76, 58)):
        ctx.move_to(x, y)
        ctx.line_to(x + 7, y + 3)
    s["ink"].alpha(0.45).use(ctx)
    ctx.set_line_width(1.5)
    ctx.stroke()


def _volcano(ctx, s):
    _ground(ctx, s["ink"].lighter(0.3), s["ink"])
    _poly(ctx, [(10, 82), (38, 28), (62, 28), (90, 82)])
    fill_stroke(ctx, _shade(s["amber"].darker(0.45), 28, 82), s["ink"], 2)
    ctx.new_path()
    ctx.move_to(38, 28)
    ctx.curve_to(44, 44, 40, 52, 46, 62)
    ctx.curve_to(50, 50, 54, 44, 62, 28)
    ctx.close_path()
    fill_stroke(ctx, vertical(28, 62, [(0, s["gold"]), (1, s["red"])]), s["ink"], 1.5)
    for x, y, r in ((50, 18, 7), (42, 10, 5), (58, 8, 4)):  # smoke
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill_stroke(ctx, s["grey"].alpha(0.9), s["ink"], 1.2)
    ctx.arc(50, 28, 6, math.pi, 0)
    fill_stroke(ctx, s["orange"], s["ink"], 1.5)


def _harbour(ctx, s):
    ctx.save()
    ctx.translate(50, 78)
    ctx.scale(40, 13)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    fill_stroke(ctx, _shade(s["blue"], 65, 91), s["ink"], 2)
    ctx.rectangle(12, 66, 30, 8)  # the pier
    fill_stroke(ctx, _shade(s["amber"].darker(0.2), 66, 74), s["ink"], 1.5)
    for x in (16, 26, 36):
        ctx.rectangle(x, 74, 3, 8)
        fill_stroke(ctx, s["amber"].darker(0.45), s["ink"], 1)
    _poly(ctx, [(18, 66), (18, 44), (30, 36), (40, 44), (40, 66)])  # the harbour master's house
    fill_stroke(ctx, _shade(s["cream"], 36, 66), s["ink"], 1.5)
    _poly(ctx, [(15, 46), (29, 32), (43, 46)])
    fill_stroke(ctx, s["red"], s["ink"], 1.5)
    ctx.new_path()  # the ship
    ctx.move_to(48, 70)
    ctx.line_to(88, 70)
    ctx.line_to(82, 80)
    ctx.line_to(54, 80)
    ctx.close_path()
    fill_stroke(ctx, _shade(s["amber"].darker(0.3), 70, 80), s["ink"], 1.5)
    ctx.move_to(68, 70)
    ctx.line_to(68, 22)
    s["ink"].use(ctx)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(70, 26)
    ctx.curve_to(84, 36, 84, 54, 70, 64)
    ctx.close_path()
    fill_stroke(ctx, _shade(s["cream"], 26, 64), s["ink"], 1.5)
    _poly(ctx, [(68, 22), (78, 25), (68, 28)])
    fill_stroke(ctx, s["gold"], s["ink"], 1)


def _temple(ctx, s):
    _ground(ctx, s["green"], s["ink"])
    marble = s["cream"]
    ctx.rectangle(20, 72, 60, 8)
    fill_stroke(ctx, _shade(marble, 72, 80), s["ink"], 1.5)
    ctx.rectangle(24, 66, 52, 6)
    fill_stroke(ctx, _shade(marble, 66, 72), s["ink"], 1.5)
    for x in (28, 40, 52, 64):
        ctx.rectangle(x, 40, 8, 26)
        fill_stroke(ctx, _shade(marble, 40, 66), s["ink"], 1.5)
    ctx.rectangle(22, 34, 56, 6)
    fill_stroke(ctx, _shade(marble, 34, 40), s["ink"], 1.5)
    _poly(ctx, [(18, 34), (50, 14), (82, 34)])
    fill_stroke(ctx, _shade(s["gold"], 14, 34), s["ink"], 2)
    ctx.arc(50, 27, 3.5, 0, 2 * math.pi)
    fill_stroke(ctx, s["red"], s["ink"], 1)


def _peak(ctx, s):
    _ground(ctx, s["cream"].darker(0.1), s["ink"])
    for pts, k in (([(8, 80), (32, 38), (54, 80)], 0.2), ([(32, 80), (60, 18), (92, 80)], 0.0)):
        _poly(ctx, pts)
        fill_stroke(ctx, _shade(s["slate"].lighter(0.25 - k), 18, 80), s["ink"], 2)
    _poly(ctx, [(60, 18), (69, 38), (63, 34), (58, 40), (52, 35), (47, 38)])  # snow cap
    fill_stroke(ctx, WHITE, s["ink"], 1.5)
    _poly(ctx, [(32, 38), (38, 50), (33, 48), (28, 52), (26, 49)])
    fill_stroke(ctx, WHITE, s["ink"], 1.2)
    for x, y in ((18, 24), (84, 30), (44, 16)):  # falling snow
        ctx.arc(x, y, 2, 0, 2 * math.pi)
        fill_stroke(ctx, WHITE.alpha(0.9))


DRAW = {"castle": _castle, "forest": _forest, "tower": _tower, "cave": _cave, "volcano": _volcano,
        "harbour": _harbour, "temple": _temple, "peak": _peak}


def landmark(ctx, pic, style):
    w, h = pic.size
    chapter = pic.get("chapter")
    t = style.colour(pic.get("tile", tile_of(chapter)))
    s = min(w, h)
    ctx.save()
    ctx.translate((w - s) / 2, (h - s) / 2)
    ctx.scale(s / 100, s / 100)  # scenes are drawn on a 100 x 100 grid
    ctx.arc(50, 50, 48, 0, 2 * math.pi)
    fill_stroke(ctx, radial(50, 50, 0, 48, [(0, t.lighter(0.35)), (0.8, t), (1, t.darker(0.35))], fx=40, fy=36),
                t.darker(0.55), style.stroke("normal") * 100 / s)
    ctx.arc(50, 50, 44, 0, 2 * math.pi)
    ctx.clip()
    colours = {name: style.colour(name) for name in COLOURS}
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    DRAW[pic.get("scene", scene_of(chapter))](ctx, colours)
    ctx.restore()


KINDS = {"landmark": landmark}
