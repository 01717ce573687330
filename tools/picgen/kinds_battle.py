"""Battle pictures: the field maps with their walls, bursts and sparks, the aim arrow and banners."""

import math

import cairo

from paint import BLACK, WHITE, caption, fill_stroke, radial, rounded_rect, star_path, vertical

# The field the balls bounce in, in design units from the top of a 320 x 480 map: the physics walls
# stand at 470 and 100 from the bottom; below the field sits the team's panel.
FIELD_TOP, FIELD_BOTTOM = 10, 380
WALL = 9


def battle_map(ctx, pic, style):
    """A battle field: a ground of its own pattern inside walls, the panel's floor below."""
    w, h = pic.size
    colours = [style.colour(c) for c in pic.get("colors")]
    wall = style.colour(pic.get("wall", "slate"))
    ink = style.colour("ink")
    sy = h / 480  # the field's edges scale with the map
    top, bottom = FIELD_TOP * sy, FIELD_BOTTOM * sy
    stops = [(i / max(1, len(colours) - 1), c) for i, c in enumerate(colours)]
    ctx.rectangle(0, 0, w, h)
    fill_stroke(ctx, vertical(0, h, stops))
    ctx.save()
    ctx.rectangle(WALL, top, w - 2 * WALL, bottom - top)
    ctx.clip()
    PATTERNS[pic.get("pattern", "tiles")](ctx, w, h, colours, style.random(pic.name))
    # Muted, so balls and enemies stand out; lit in the middle, dark towards the walls.
    ctx.rectangle(0, 0, w, h)
    fill_stroke(ctx, radial(w / 2, (top + bottom) / 2, 0, w * 0.85,
                            [(0, BLACK.alpha(0.12)), (0.6, BLACK.alpha(0.3)), (1, BLACK.alpha(0.55))]))
    ctx.restore()

    # The panel's floor under the field.
    ctx.rectangle(0, bottom, w, h - bottom)
    fill_stroke(ctx, vertical(bottom, h, [(0, colours[-1].darker(0.55)), (1, colours[-1].darker(0.75))]))
    _lattice(ctx, 0, bottom, w, h - bottom, 16, WHITE.alpha(0.05))
    # The walls: a stone rim with a gold rule where the ball meets it.
    for x, y, ww, hh in ((0, 0, WALL, bottom + WALL), (w - WALL, 0, WALL, bottom + WALL), (0, 0, w, top),
                         (0, bottom, w, WALL)):
        ctx.rectangle(x, y, ww, hh)
        fill_stroke(ctx, vertical(y, y + hh, [(0, wall.lighter(0.25)), (1, wall.darker(0.25))]))
    ctx.rectangle(WALL - 0.75, top - 0.75, w - 2 * WALL + 1.5, bottom - top + 1.5)
    style.colour("gold").alpha(0.9).use(ctx)
    ctx.set_line_width(style.stroke("normal"))
    ctx.stroke()
    ctx.rectangle(0.5, 0.5, w - 1, bottom + WALL - 1)
    ink.alpha(0.8).use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()
    for x, y in ((WALL / 2, top / 2), (w - WALL / 2, top / 2), (WALL / 2, bottom + WALL / 2),
                 (w - WALL / 2, bottom + WALL / 2)):
        ctx.arc(x, y, WALL * 0.45, 0, 2 * math.pi)
        fill_stroke(ctx, style.colour("gold"), ink, 0.6)


def _lattice(ctx, x0, y0, w, h, step, colour):
    ctx.save()
    ctx.rectangle(x0, y0, w, h)
    ctx.clip()
    colour.use(ctx)
    ctx.set_line_width(1)
    x = x0 - h
    while x < x0 + w + h:
        ctx.move_to(x, y0)
        ctx.line_to(x + h, y0 + h)
        ctx.move_to(x + h, y0)
        ctx.line_to(x, y0 + h)
        x += step
    ctx.stroke()
    ctx.restore()


def _tiles(ctx, w, h, colours, rng):
    step = 32
    for row in range(int(h / step) + 1):
        for col in range(int(w / step) + 1):
            if (row + col) % 2 == 0:
                ctx.rectangle(col * step, row * step, step, step)
                fill_stroke(ctx, WHITE.alpha(0.06))


def _stones(ctx, w, h, colours, rng):
    for _ in range(90):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(3, 9)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1, rng.uniform(0.55, 0.9))
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.restore()
        fill_stroke(ctx, BLACK.alpha(0.1), WHITE.alpha(0.1), 0.8)


def _waves(ctx, w, h, colours, rng):
    ctx.set_line_width(2)
    for i in range(int(h / 22) + 1):
        y = i * 22 + rng.uniform(-3, 3)
        ctx.move_to(0, y)
        for k in range(33):
            x = w * k / 32
            ctx.line_to(x, y + math.sin(k * 0.9 + i) * 3)
        WHITE.alpha(0.09).use(ctx)
        ctx.stroke()


def _grass(ctx, w, h, colours, rng):
    for _ in range(160):
        x, y, s = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(3, 6)
        ctx.move_to(x - s * 0.6, y)
        ctx.line_to(x - s * 0.2, y - s * 1.4)
        ctx.line_to(x, y)
        ctx.line_to(x + s * 0.4, y - s * 1.1)
        ctx.line_to(x + s * 0.6, y)
        ctx.close_path()
        fill_stroke(ctx, WHITE.alpha(0.1) if rng.random() < 0.5 else BLACK.alpha(0.12))


def _stars(ctx, w, h, colours, rng):
    for _ in range(60):
        x, y, s = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.8, 2.6)
        star_path(ctx, x, y, s, s * 0.35, points=4, turn=0)
        fill_stroke(ctx, WHITE.alpha(rng.uniform(0.35, 0.85)))


def _planks(ctx, w, h, colours, rng):
    step = 26
    for i in range(int(w / step) + 1):
        ctx.rectangle(i * step, 0, 1.2, h)
        fill_stroke(ctx, BLACK.alpha(0.18))
        for _ in range(3):
            y = rng.uniform(0, h)
            ctx.rectangle(i * step, y, step, 1)
            fill_stroke(ctx, BLACK.alpha(0.12))


def _cracks(ctx, w, h, colours, rng):
    ctx.set_line_width(1.4)
    for _ in range(16):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        ctx.move_to(x, y)
        for _ in range(5):
            x, y = x + rng.uniform(-18, 18), y + rng.uniform(-18, 18)
            ctx.line_to(x, y)
        colours[0].lighter(0.3).alpha(0.35).use(ctx)
        ctx.stroke()


PATTERNS = {"tiles": _tiles, "stones": _stones, "waves": _waves, "grass": _grass, "stars": _stars,
            "planks": _planks, "cracks": _cracks}


def burst(ctx, pic, style):
    """A flash of light: `star` a spiky hit spark, `ring` a glowing ring, `glow` a soft halo,
    `target` a marker with cross hairs, `slash` a stroke across; an optional caption in its middle."""
    w, h = pic.size
    c = style.colour(pic.get("color"))
    ink = style.colour("ink")
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 0.5
    shape = pic.get("style", "star")
    if shape != "slash":
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        fill_stroke(ctx, radial(cx, cy, 0, r, [(0, c.lighter(0.6).alpha(0.75)), (0.45, c.alpha(0.35)),
                                               (1, c.alpha(0))]))
    if shape == "star":
        points = max(3, pic.get("points", 8))
        star_path(ctx, cx, cy, r * 0.95, r * 0.38, points=points, turn=-math.pi / 2)
        fill_stroke(ctx, radial(cx, cy, 0, r, [(0, WHITE), (0.35, c.lighter(0.45)), (1, c)]),
                    c.darker(0.35), style.stroke("thin"))
        star_path(ctx, cx, cy, r * 0.5, r * 0.22, points=points, turn=-math.pi / 2 + math.pi / points)
        fill_stroke(ctx, WHITE.alpha(0.9))
    elif shape in ("ring", "target"):
        ring = max(1.5, r * 0.14)
        ctx.arc(cx, cy, r - ring, 0, 2 * math.pi)
        c.darker(0.4).use(ctx)
        ctx.set_line_width(ring + 1.5)
        ctx.stroke()
        ctx.arc(cx, cy, r - ring, 0, 2 * math.pi)
        c.lighter(0.35).use(ctx)
        ctx.set_line_width(ring)
        ctx.stroke()
        if shape == "target":
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            for a in range(4):
                ang = a * math.pi / 2
                ctx.move_to(cx + math.cos(ang) * r * 0.35, cy + math.sin(ang) * r * 0.35)
                ctx.line_to(cx + math.cos(ang) * r * 0.95, cy + math.sin(ang) * r * 0.95)
            ink.use(ctx)
            ctx.set_line_width(max(1.5, r * 0.16))
            ctx.stroke_preserve()
            c.lighter(0.5).use(ctx)
            ctx.set_line_width(max(0.8, r * 0.08))
            ctx.stroke()
            ctx.arc(cx, cy, r * 0.14, 0, 2 * math.pi)
            fill_stroke(ctx, c.lighter(0.5), ink, 0.6)
        else:
            sparks = pic.get("points", 6)
            for a in range(sparks):
                ang = a * 2 * math.pi / sparks
                star_path(ctx, cx + math.cos(ang) * (r - ring), cy + math.sin(ang) * (r - ring), ring * 1.6,
                          ring * 0.5, points=4, turn=0)
                fill_stroke(ctx, WHITE.alpha(0.9))
    elif shape == "slash":
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-math.pi / 4)
        ctx.move_to(-r * 1.2, 0)
        ctx.curve_to(-r * 0.4, -r * 0.22, r * 0.4, -r * 0.22, r * 1.2, 0)
        ctx.curve_to(r * 0.4, -r * 0.06, -r * 0.4, -r * 0.06, -r * 1.2, 0)
        ctx.close_path()
        fill_stroke(ctx, c.lighter(0.3), c.darker(0.3), style.stroke("thin"))
        ctx.move_to(-r, -r * 0.02)
        ctx.curve_to(-r * 0.3, -r * 0.12, r * 0.3, -r * 0.12, r, -r * 0.02)
        WHITE.use(ctx)
        ctx.set_line_width(max(0.8, r * 0.05))
        ctx.stroke()
        ctx.restore()
        for ang in (0.3, 2.1, 3.6, 5.2):
            star_path(ctx, cx + math.cos(ang) * r * 0.55, cy + math.sin(ang) * r * 0.55, r * 0.16, r * 0.05,
                      points=4, turn=0)
            fill_stroke(ctx, WHITE.alpha(0.9))
    text = pic.get("caption")
    if text:
        size = r * 0.75
        caption(ctx, style.fonts, text, cx, cy, size, WHITE, c.mix(ink, 0.6), max(0.8, size * 0.12),
                shadow=BLACK.alpha(0.3), max_width=r * 1.8)


def arrow(ctx, pic, style):
    """The aim arrow, pointing right from the ball at its left edge: `wide` for a bouncing ball,
    `lance` for a piercing one, `trail` a shot's streak pointing up."""
    w, h = pic.size
    c = style.colour(pic.get("color"))
    ink = style.colour("ink")
    shape = pic.get("style", "wide")
    fill = vertical(0, h, [(0, c.lighter(0.5)), (0.5, c), (1, c.darker(0.3))])
    if shape == "trail":
        ctx.move_to(w / 2, 1)
        ctx.curve_to(w * 0.9, h * 0.3, w * 0.62, h * 0.8, w / 2, h - 1)
        ctx.curve_to(w * 0.38, h * 0.8, w * 0.1, h * 0.3, w / 2, 1)
        ctx.close_path()
        ctx.set_source(vertical(0, h, [(0, WHITE), (0.3, c.lighter(0.4).alpha(0.9)), (1, c.alpha(0))]))
        ctx.fill()
        ctx.arc(w / 2, h * 0.22, w * 0.18, 0, 2 * math.pi)
        fill_stroke(ctx, radial(w / 2, h * 0.22, 0, w * 0.18, [(0, WHITE), (1, WHITE.alpha(0))]))
        return
    cy = h / 2
    if shape == "lance":
        shaft, head = h * 0.22, w * 0.28
        ctx.move_to(w * 0.12, cy - shaft)
        ctx.line_to(w - head, cy - shaft)
        ctx.line_to(w - head, cy - h * 0.45)
        ctx.line_to(w - 1, cy)
        ctx.line_to(w - head, cy + h * 0.45)
        ctx.line_to(w - head, cy + shaft)
        ctx.line_to(w * 0.12, cy + shaft)
        ctx.close_path()
        fill_stroke(ctx, fill, ink, style.stroke("thin"))
        return
    # A wide arrow whose tail fans out from the ball, dashed towards the head.
    head = w * 0.34
    ctx.move_to(w * 0.1, cy - h * 0.1)
    ctx.line_to(w - head, cy - h * 0.2)
    ctx.line_to(w - head, cy - h * 0.44)
    ctx.line_to(w - 1, cy)
    ctx.line_to(w - head, cy + h * 0.44)
    ctx.line_to(w - head, cy + h * 0.2)
    ctx.line_to(w * 0.1, cy + h * 0.1)
    ctx.close_path()
    fill_stroke(ctx, fill, ink, style.stroke("normal"))
    ctx.move_to(w * 0.16, cy - h * 0.06)
    ctx.line_to(w - head - 2, cy - h * 0.13)
    WHITE.alpha(0.6).use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()


def banner(ctx, pic, style):
    """A caption across the field: `band` on a ribbon that fades at its ends, `stripes` on a warning
    band with hazard stripes, `word` the caption alone, large and outlined."""
    w, h = pic.size
    c = style.colour(pic.get("color"))
    ink = style.colour("ink")
    shape = pic.get("style", "band")
    text = pic.get("caption", "")
    if shape == "word":
        size = h * 0.8
        fill = vertical(0, h, [(0, WHITE), (0.5, c.lighter(0.3)), (1, c)])
        caption(ctx, style.fonts, text, w / 2, h / 2, size, fill, c.mix(ink, 0.7), size * 0.1,
                shadow=BLACK.alpha(0.35), max_width=w - 2, spacing=size * 0.02)
        return
    band_h = h * 0.72
    y0 = (h - band_h) / 2
    fade = [(0, c.alpha(0)), (0.12, c.alpha(0.92)), (0.88, c.alpha(0.92)), (1, c.alpha(0))]
    g = cairo.LinearGradient(0, 0, w, 0)
    for offset, col in fade:
        g.add_color_stop_rgba(offset, col.r, col.g, col.b, col.a)
    ctx.rectangle(0, y0, w, band_h)
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, y0, w, band_h)
    ctx.clip()
    if shape == "stripes":
        ctx.set_line_width(band_h * 0.18)
        x = -band_h
        while x < w + band_h:
            ctx.move_to(x, y0 + band_h)
            ctx.line_to(x + band_h, y0)
            x += band_h * 0.55
        BLACK.alpha(0.22).use(ctx)
        ctx.stroke()
    ctx.rectangle(0, y0, w, band_h * 0.45)
    fill_stroke(ctx, vertical(y0, y0 + band_h * 0.45, [(0, WHITE.alpha(0.3)), (1, WHITE.alpha(0))]))
    ctx.restore()
    gold = style.colour("gold")
    for y in (y0, y0 + band_h):
        g = cairo.LinearGradient(0, 0, w, 0)
        for offset, a in ((0, 0), (0.15, 1), (0.85, 1), (1, 0)):
            g.add_color_stop_rgba(offset, gold.r, gold.g, gold.b, a)
        ctx.rectangle(0, y - 1, w, 2)
        ctx.set_source(g)
        ctx.fill()
    size = band_h * 0.62
    caption(ctx, style.fonts, text, w / 2, h / 2, size, WHITE, c.mix(ink, 0.6), max(0.8, size * 0.1),
            shadow=BLACK.alpha(0.35), max_width=w * 0.8, spacing=size * 0.06)


KINDS = {"map": battle_map, "burst": burst, "arrow": arrow, "banner": banner}
