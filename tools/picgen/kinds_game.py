"""Game pictures: card frames by quality, balls and element badges, stars, icons and digit strips."""

import math

import cairo

from paint import BLACK, WHITE, caption, fill_stroke, radial, rounded_rect, star_path, vertical


def ball_at(ctx, cx, cy, r, colour):
    """A glossy ball: lit from the upper left, a dark rim, a bright spot."""
    ctx.arc(cx, cy + r * 0.12, r, 0, 2 * math.pi)
    fill_stroke(ctx, BLACK.alpha(0.25))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(ctx, radial(cx, cy, 0, r, [(0, colour.lighter(0.55)), (0.55, colour), (1, colour.darker(0.45))],
                            fx=cx - r * 0.35, fy=cy - r * 0.4), colour.darker(0.6), max(0.6, r * 0.06))
    ctx.save()
    ctx.translate(cx - r * 0.32, cy - r * 0.45)
    ctx.scale(r * 0.42, r * 0.26)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    fill_stroke(ctx, WHITE.alpha(0.75))


def ball(ctx, pic, style):
    w, h = pic.size
    ball_at(ctx, w / 2, h / 2 - min(w, h) * 0.03, min(w, h) / 2 * 0.9, style.colour(pic.get("color")))


def frame(ctx, pic, style):
    """A card's frame: a ring in its quality colour round a clear window, with gems for rank;
    `shape` `round` a ring round a ball, with `points` teeth on its outside."""
    w, h = pic.size
    c = style.colour(pic.get("color"))
    ink = style.colour("ink")
    if pic.get("shape") == "round":
        _round_frame(ctx, w, h, c, ink, pic.get("points", 0), style)
        return
    r = style.radius("medium")
    ring = max(3.0, min(w, h) * 0.09)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
    rounded_rect(ctx, 1 + ring, 1 + ring, w - 2 - 2 * ring, h - 2 - 2 * ring, max(1.0, r - ring / 2))
    fill_stroke(ctx, vertical(0, h, [(0, c.lighter(0.45)), (0.5, c), (1, c.darker(0.35))]))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    rounded_rect(ctx, 1, 1, w - 2, h - 2, r)
    ink.alpha(0.85).use(ctx)
    ctx.set_line_width(style.stroke("normal"))
    ctx.stroke()
    rounded_rect(ctx, 1 + ring, 1 + ring, w - 2 - 2 * ring, h - 2 - 2 * ring, max(1.0, r - ring / 2))
    c.darker(0.6).use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()
    # A bright bevel on the ring's upper half.
    rounded_rect(ctx, 1 + ring * 0.35, 1 + ring * 0.35, w - 2 - ring * 0.7, h - 2 - ring * 0.7, r)
    WHITE.alpha(0.35).use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()
    gems = pic.get("gems", 0)
    if gems:
        gr = max(2.0, ring * 0.7)
        gap = gr * 2.2
        x0 = w / 2 - gap * (gems - 1) / 2
        for i in range(gems):
            _diamond(ctx, x0 + i * gap, h - 1 - ring / 2, gr, style.colour("gold"), ink)


def _round_frame(ctx, w, h, c, ink, teeth, style):
    cx, cy = w / 2, h / 2
    outer = min(w, h) / 2 - 1
    ring = max(2.0, outer * 0.16)
    body = outer - ring * 0.9 if teeth else outer
    # Teeth first, so that the ring covers their roots.
    for i in range(teeth):
        a = -math.pi / 2 + i * 2 * math.pi / teeth
        ctx.move_to(cx + math.cos(a) * outer, cy + math.sin(a) * outer)
        for side in (-1, 1):
            b = a + side * math.pi / teeth * 0.45
            ctx.line_to(cx + math.cos(b) * (body - ring * 0.5), cy + math.sin(b) * (body - ring * 0.5))
        ctx.close_path()
        fill_stroke(ctx, c.darker(0.15), ink, style.stroke("thin"))
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.arc(cx, cy, body, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc(cx, cy, body - ring, 0, 2 * math.pi)
    fill_stroke(ctx, vertical(cy - body, cy + body, [(0, c.lighter(0.45)), (0.5, c), (1, c.darker(0.35))]))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for radius in (body, body - ring):
        ctx.arc(cx, cy, radius, 0, 2 * math.pi)
        ink.alpha(0.85).use(ctx)
        ctx.set_line_width(style.stroke("thin"))
        ctx.stroke()
    # A bright bevel on the ring's upper half.
    ctx.arc(cx, cy, body - ring * 0.5, math.pi * 1.1, math.pi * 1.9)
    WHITE.alpha(0.45).use(ctx)
    ctx.set_line_width(max(0.8, ring * 0.3))
    ctx.stroke()


def _diamond(ctx, cx, cy, r, colour, ink):
    ctx.move_to(cx, cy - r)
    ctx.line_to(cx + r * 0.8, cy)
    ctx.line_to(cx, cy + r)
    ctx.line_to(cx - r * 0.8, cy)
    ctx.close_path()
    fill_stroke(ctx, vertical(cy - r, cy + r, [(0, colour.lighter(0.6)), (1, colour.darker(0.2))]), ink, 0.6)


def badge(ctx, pic, style):
    """An element's badge: a disc in the element's colour with a gold rim and its sign."""
    w, h = pic.size
    c = style.colour(pic.get("color"))
    gold = style.colour("gold")
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(ctx, vertical(cy - r, cy + r, [(0, gold.lighter(0.4)), (1, gold.darker(0.35))]),
                style.colour("ink"), style.stroke("normal"))
    inner = r * 0.8
    ctx.arc(cx, cy, inner, 0, 2 * math.pi)
    fill_stroke(ctx, radial(cx, cy, 0, inner, [(0, c.lighter(0.35)), (0.7, c), (1, c.darker(0.4))],
                            fx=cx - inner * 0.3, fy=cy - inner * 0.35), gold.darker(0.5), style.stroke("thin"))
    caption(ctx, style.fonts, pic.get("caption", ""), cx, cy, inner * 1.15, WHITE, c.darker(0.65),
            max(0.8, inner * 0.1), max_width=inner * 1.7)


def star(ctx, pic, style):
    w, h = pic.size
    c = style.colour(pic.get("color"))
    r = min(w, h) / 2 - 1
    cx, cy = w / 2, h / 2 + r * 0.06
    star_path(ctx, cx, cy, r, r * 0.45)
    if pic.get("empty", False):
        fill_stroke(ctx, BLACK.alpha(0.35), style.colour("grey"), style.stroke("thin"))
        return
    fill_stroke(ctx, vertical(cy - r, cy + r, [(0, c.lighter(0.6)), (0.5, c), (1, c.darker(0.3))]),
                c.mix(style.colour("ink"), 0.6), style.stroke("thin"))
    star_path(ctx, cx, cy - r * 0.08, r * 0.45, r * 0.2)
    fill_stroke(ctx, WHITE.alpha(0.35))


def digits(ctx, pic, style):
    """A strip of glyphs of one width, for numbers drawn from a character sheet."""
    w, h = pic.size
    chars = pic.get("chars")
    c = style.colour(pic.get("color"))
    cell = w / len(chars)
    for i, ch in enumerate(chars):
        cx = cell * i + cell / 2
        fill = vertical(0, h, [(0, c.lighter(0.5)), (1, c.darker(0.15))])
        caption(ctx, style.fonts, ch, cx, h / 2, h * 0.8, fill, style.colour("ink"), h * 0.07, max_width=cell)


def icon(ctx, pic, style):
    w, h = pic.size
    c = style.colour(pic.get("color"))
    if "tile" in pic.fields:
        t = style.colour(pic.get("tile"))
        rounded_rect(ctx, 1, 1, w - 2, h - 2, style.radius(pic.get("radius", "medium")))
        fill_stroke(ctx, vertical(0, h, [(0, t.lighter(0.2)), (1, t.darker(0.25))]), t.darker(0.5),
                    style.stroke("normal"))
    s = min(w, h)
    ctx.save()
    ctx.translate((w - s) / 2, (h - s) / 2)
    ctx.scale(s / 100, s / 100)  # glyphs are drawn on a 100 x 100 grid
    GLYPHS[pic.get("glyph")](ctx, c, style)
    ctx.restore()


def _spinner(ctx, c, style):
    for i in range(12):
        a = i * math.pi / 6 - math.pi / 2
        k = (i + 1) / 12
        ctx.arc(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), 4 + 5 * k, 0, 2 * math.pi)
        fill_stroke(ctx, c.alpha(0.15 + 0.85 * k))


def chest(ctx, c, style):
    """A treasure chest: the stand-in of an item that has no picture of its own."""
    ink = style.colour("ink")
    gold = style.colour("gold")
    rounded_rect(ctx, 16, 44, 68, 40, 5)
    fill_stroke(ctx, vertical(44, 84, [(0, c.lighter(0.2)), (1, c.darker(0.3))]), ink, 2.5)
    ctx.move_to(16, 48)
    ctx.curve_to(16, 22, 84, 22, 84, 48)
    ctx.close_path()
    fill_stroke(ctx, vertical(24, 48, [(0, c.lighter(0.4)), (1, c)]), ink, 2.5)
    for x in (30, 64):
        ctx.rectangle(x, 29 if x == 30 else 29, 6, 55)
        fill_stroke(ctx, gold, ink, 1.5)
    rounded_rect(ctx, 43, 42, 14, 16, 3)
    fill_stroke(ctx, gold.lighter(0.3), ink, 2)


def _head(ctx, c, style):
    ctx.arc(50, 38, 17, 0, 2 * math.pi)
    fill_stroke(ctx, c)
    ctx.move_to(18, 86)
    ctx.curve_to(18, 62, 34, 58, 50, 58)
    ctx.curve_to(66, 58, 82, 62, 82, 86)
    ctx.close_path()
    fill_stroke(ctx, c)


def _card(ctx, c, style):
    rounded_rect(ctx, 20, 8, 60, 84, 7)
    fill_stroke(ctx, c.alpha(0.35), c, 3)
    rounded_rect(ctx, 27, 15, 46, 70, 4)
    c.alpha(0.8).use(ctx)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.save()
    ctx.translate(25, 22)
    ctx.scale(0.5, 0.5)
    _head(ctx, c, style)
    ctx.restore()


def _shadow_ball(ctx, c, style):
    ctx.arc(50, 52, 38, 0, 2 * math.pi)
    fill_stroke(ctx, radial(50, 52, 0, 38, [(0, c.lighter(0.35)), (0.7, c), (1, c.darker(0.3))], fx=38, fy=38),
                c.darker(0.4), 2)
    ctx.save()
    ctx.translate(38, 36)
    ctx.scale(14, 8)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    fill_stroke(ctx, WHITE.alpha(0.45))


def _coin(ctx, c, style):
    ink = style.colour("ink")
    ctx.arc(50, 50, 40, 0, 2 * math.pi)
    fill_stroke(ctx, vertical(10, 90, [(0, c.lighter(0.5)), (1, c.darker(0.3))]), ink, 2.5)
    ctx.arc(50, 50, 30, 0, 2 * math.pi)
    c.darker(0.4).use(ctx)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.rectangle(41, 41, 18, 18)
    fill_stroke(ctx, c.darker(0.45), ink, 1.5)


def _gem(ctx, c, style):
    ink = style.colour("ink")
    top, mid, bottom = 20, 40, 86
    ctx.move_to(30, top)
    ctx.line_to(70, top)
    ctx.line_to(88, mid)
    ctx.line_to(50, bottom)
    ctx.line_to(12, mid)
    ctx.close_path()
    fill_stroke(ctx, vertical(top, bottom, [(0, c.lighter(0.5)), (1, c.darker(0.35))]), ink, 2.5)
    ctx.move_to(12, mid)
    ctx.line_to(88, mid)
    ctx.move_to(36, mid)
    ctx.line_to(50, bottom)
    ctx.line_to(64, mid)
    WHITE.alpha(0.5).use(ctx)
    ctx.set_line_width(1.5)
    ctx.stroke()


def _close(ctx, c, style):
    ctx.arc(50, 50, 38, 0, 2 * math.pi)
    fill_stroke(ctx, c, style.colour("ink"), 3)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(35, 35)
    ctx.line_to(65, 65)
    ctx.move_to(65, 35)
    ctx.line_to(35, 65)
    WHITE.use(ctx)
    ctx.set_line_width(9)
    ctx.stroke()


def _check(ctx, c, style):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(20, 52)
    ctx.line_to(42, 74)
    ctx.line_to(82, 28)
    style.colour("ink").use(ctx)
    ctx.set_line_width(18)
    ctx.stroke_preserve()
    c.use(ctx)
    ctx.set_line_width(11)
    ctx.stroke()


def _flag(ctx, c, style):
    """A stage's landmark: a pennant on a pole over a round stone."""
    ink = style.colour("ink")
    ctx.save()
    ctx.translate(50, 80)
    ctx.scale(30, 10)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    grey = style.colour("grey")
    fill_stroke(ctx, vertical(70, 90, [(0, grey.lighter(0.3)), (1, grey.darker(0.45))]), ink, 2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(40, 80)
    ctx.line_to(40, 14)
    ink.use(ctx)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    style.colour("cream").use(ctx)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.move_to(42, 16)
    ctx.curve_to(58, 12, 66, 26, 82, 22)
    ctx.line_to(74, 34)
    ctx.line_to(84, 46)
    ctx.curve_to(68, 50, 58, 38, 42, 44)
    ctx.close_path()
    fill_stroke(ctx, vertical(12, 50, [(0, c.lighter(0.35)), (1, c.darker(0.25))]), ink, 2)
    star_path(ctx, 56, 30, 7, 3)
    fill_stroke(ctx, style.colour("gold"), ink, 1)
    ctx.arc(40, 13, 4, 0, 2 * math.pi)
    fill_stroke(ctx, style.colour("gold"), ink, 1.5)


GLYPHS = {"spinner": _spinner, "flag": _flag, "item": chest, "head": _head, "card": _card, "ball": _shadow_ball,
          "coin": _coin, "gem": _gem, "close": _close, "check": _check}

KINDS = {"ball": ball, "frame": frame, "badge": badge, "star": star, "digits": digits, "icon": icon}
