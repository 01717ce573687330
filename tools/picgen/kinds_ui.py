"""Interface pictures: backgrounds, the logo, panels, buttons, tabs, bars and border strips."""

import math

import cairo

import kinds_game
from paint import BLACK, WHITE, caption, fill_stroke, radial, rounded_rect, star_path, vertical


def _state_and_colour(pic, style):
    """A button's or tab's state and the colour it is drawn in (grey when disabled)."""
    state = pic.get("state", "normal")
    return state, style.colour("grey" if state == "disabled" else pic.get("color"))


def button(ctx, pic, style):
    w, h = pic.size
    state, base = _state_and_colour(pic, style)
    r = style.radius(pic.get("radius", "medium"))
    ink = base.mix(style.colour("ink"), 0.6)
    drop = 1.5  # room below the body for its shadow
    pressed = state == "pressed"
    top = 1.0 + (1.0 if pressed else 0.0)
    bw, bh = w - 2, h - 2 - drop

    if not pressed:
        rounded_rect(ctx, 1, 1 + drop, bw, bh, r)
        fill_stroke(ctx, BLACK.alpha(0.35))
    rounded_rect(ctx, 1, top, bw, bh, r)
    stops = [(0, base.darker(0.05)), (1, base.darker(0.35))] if pressed else \
        [(0, base.lighter(0.4)), (0.5, base), (1, base.darker(0.22))]
    fill_stroke(ctx, vertical(top, top + bh, stops), ink, style.stroke("normal"))

    ctx.save()
    rounded_rect(ctx, 2.5, top + 1.5, bw - 3, bh - 3, max(0, r - 1.5))
    ctx.clip()
    if pressed:
        # Shade along the top: the button reads as pushed in.
        ctx.rectangle(0, top, w, bh * 0.35)
        fill_stroke(ctx, vertical(top, top + bh * 0.35, [(0, BLACK.alpha(0.3)), (1, BLACK.alpha(0))]))
    elif state == "normal":
        rounded_rect(ctx, 2.5, top + 1.5, bw - 3, bh * 0.45, max(0, r - 1.5))
        fill_stroke(ctx, vertical(top, top + bh * 0.5, [(0, WHITE.alpha(0.45)), (1, WHITE.alpha(0.08))]))
    ctx.restore()

    text = pic.get("caption", "")
    size = pic.get("captionSize", bh * 0.5)
    fill = style.colour("cream").mix(style.colour("grey"), 0.5) if state == "disabled" else WHITE
    caption(ctx, style.fonts, text, w / 2, top + bh / 2, size, fill, ink, max(0.8, size * 0.1),
            shadow=BLACK.alpha(0.25) if state == "normal" else None, max_width=bw - 2 * min(r, bh / 2) - 2)


def tab(ctx, pic, style):
    w, h = pic.size
    state, base = _state_and_colour(pic, style)
    selected = state == "selected"
    if not selected:
        base = base.darker(0.3).mix(style.colour("grey"), 0.25)
    r = style.radius(pic.get("radius", "medium"))
    ink = base.mix(style.colour("ink"), 0.6)
    y0 = 1.0 if selected else 3.0
    rounded_rect(ctx, 1, y0, w - 2, h - y0 + 2, r, corners=(True, True, False, False))
    stops = [(0, base.lighter(0.35)), (1, base)] if selected else [(0, base.lighter(0.1)), (1, base.darker(0.2))]
    fill_stroke(ctx, vertical(y0, h, stops), ink, style.stroke("normal"))
    if selected:
        ctx.save()
        rounded_rect(ctx, 2.5, y0 + 1.5, w - 5, (h - y0) * 0.4, max(0, r - 1.5), corners=(True, True, False, False))
        fill_stroke(ctx, vertical(y0, y0 + h * 0.45, [(0, WHITE.alpha(0.4)), (1, WHITE.alpha(0.05))]))
        ctx.restore()
    size = pic.get("captionSize", (h - y0) * 0.5)
    fill = WHITE if selected else style.colour("cream").mix(style.colour("grey"), 0.4)
    caption(ctx, style.fonts, pic.get("caption", ""), w / 2, y0 + (h - y0) / 2, size, fill, ink,
            max(0.8, size * 0.1), max_width=w - 2 * r)


def panel(ctx, pic, style):
    w, h = pic.size
    base = style.colour(pic.get("color"))
    border = style.colour(pic.get("border", "gold"))
    opacity = pic.get("opacity", 0.92)
    if opacity <= 0:
        return  # a clear panel (a tap target) shows nothing, not even its border
    r = style.radius(pic.get("radius", "large"))
    thick = style.stroke("thick")
    inset = thick / 2 + 0.5

    rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, r)
    fill_stroke(ctx, vertical(0, h, [(0, base.lighter(0.12).alpha(opacity)), (1, base.darker(0.2).alpha(opacity))]),
                border.darker(0.15), thick)
    # A light inner rule, as on a framed board.
    inner = inset + thick + 1.5
    rounded_rect(ctx, inner, inner, w - 2 * inner, h - 2 * inner, max(0, r - thick - 1.5))
    border.alpha(0.45).use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()
    # A soft sheen on the upper part.
    ctx.save()
    rounded_rect(ctx, inner, inner, w - 2 * inner, h - 2 * inner, max(0, r - thick - 1.5))
    ctx.clip()
    ctx.rectangle(0, 0, w, h * 0.4)
    fill_stroke(ctx, vertical(0, h * 0.4, [(0, WHITE.alpha(0.1)), (1, WHITE.alpha(0))]))
    ctx.restore()

    for x, y, ww, hh in pic.get("wells", []):
        rounded_rect(ctx, x, y, ww, hh, style.radius("small"))
        fill_stroke(ctx, BLACK.alpha(0.3))
        ctx.move_to(x + 3, y + hh - 0.5)
        ctx.line_to(x + ww - 3, y + hh - 0.5)
        WHITE.alpha(0.14).use(ctx)
        ctx.set_line_width(style.stroke("thin"))
        ctx.stroke()

    if min(w, h) >= 80:
        d = 4.0
        for cx, cy in ((inner + 3, inner + 3), (w - inner - 3, inner + 3), (inner + 3, h - inner - 3),
                       (w - inner - 3, h - inner - 3)):
            ctx.move_to(cx, cy - d)
            ctx.line_to(cx + d, cy)
            ctx.line_to(cx, cy + d)
            ctx.line_to(cx - d, cy)
            ctx.close_path()
            fill_stroke(ctx, border)

    title = pic.get("title")
    if title:
        rw, rh = min(w * 0.6, 160), 22
        rounded_rect(ctx, (w - rw) / 2, -1 + inset, rw, rh, style.radius("small"))
        fill_stroke(ctx, vertical(0, rh, [(0, border.lighter(0.3)), (1, border.darker(0.2))]),
                    border.darker(0.5), style.stroke("thin"))
        caption(ctx, style.fonts, title, w / 2, inset + rh / 2 - 1, 13, WHITE, border.darker(0.6), 1.2,
                max_width=rw - 8)


def bar(ctx, pic, style):
    w, h = pic.size
    c = style.colour(pic.get("color"))
    r = h / 2
    if pic.get("part") == "track":
        rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
        fill_stroke(ctx, vertical(0, h, [(0, c.darker(0.55)), (1, c.darker(0.3))]), BLACK.alpha(0.6),
                    style.stroke("thin"))
        return
    rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    fill_stroke(ctx, vertical(0, h, [(0, c.lighter(0.45)), (0.5, c), (1, c.darker(0.25))]), c.darker(0.5),
                style.stroke("thin"))
    rounded_rect(ctx, 2, 1.5, w - 4, h * 0.4, r)
    fill_stroke(ctx, WHITE.alpha(0.35))


def strip(ctx, pic, style):
    """A border strip filling the space beside the design area on odd screen shapes; `edge` is the
    side that meets the game."""
    w, h = pic.size
    colours = [style.colour(c) for c in pic.get("colors")]
    edge = pic.get("edge", "left")
    along = h if edge in ("left", "right") else w
    across = w if edge in ("left", "right") else h
    # Drawn with u along the strip and v away from the game's side (v = 0 touches the game).
    matrix = {"left": cairo.Matrix(0, 1, 1, 0, 0, 0), "right": cairo.Matrix(0, 1, -1, 0, w, 0),
              "top": cairo.Matrix(1, 0, 0, 1, 0, 0), "bottom": cairo.Matrix(1, 0, 0, -1, 0, h)}[edge]
    ctx.save()
    ctx.transform(matrix)
    ctx.rectangle(0, 0, along, across)
    stops = [(i / max(1, len(colours) - 1), c) for i, c in enumerate(colours)]
    fill_stroke(ctx, vertical(0, across, stops))
    _lattice(ctx, along, across, max(8.0, across * 0.6), WHITE.alpha(0.06))
    ctx.rectangle(0, 0, along, 1.5)
    fill_stroke(ctx, style.colour("gold").alpha(0.85))
    ctx.rectangle(0, 1.5, along, 2)
    fill_stroke(ctx, BLACK.alpha(0.3))
    ctx.restore()


def _lattice(ctx, w, h, step, colour):
    ctx.save()
    colour.use(ctx)
    ctx.set_line_width(1)
    x = -h
    while x < w + h:
        ctx.move_to(x, 0)
        ctx.line_to(x + h, h)
        ctx.move_to(x + h, 0)
        ctx.line_to(x, h)
        x += step
    ctx.stroke()
    ctx.restore()


def background(ctx, pic, style):
    w, h = pic.size
    colours = [style.colour(c) for c in pic.get("colors")]
    stops = [(i / max(1, len(colours) - 1), c) for i, c in enumerate(colours)]
    ctx.rectangle(0, 0, w, h)
    fill_stroke(ctx, vertical(0, h, stops))
    rng = style.random(pic.name)
    for d in pic.get("decor", []):
        DECOR[d](ctx, w, h, colours, style, rng)


def _glow(ctx, w, h, colours, style, rng):
    ctx.rectangle(0, 0, w, h)
    fill_stroke(ctx, radial(w / 2, h * 0.2, 0, w * 0.9, [(0, WHITE.alpha(0.3)), (1, WHITE.alpha(0))]))


def _rays(ctx, w, h, colours, style, rng):
    cx, cy = w / 2, -h * 0.08
    n = 16
    ctx.save()
    for i in range(n):
        a0 = math.pi * i / n
        a1 = a0 + math.pi / n / 2
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, h * 1.2, a0, a1)
        ctx.close_path()
    ctx.set_source(radial(cx, cy, 0, h * 0.85, [(0, WHITE.alpha(0.16)), (1, WHITE.alpha(0))]))
    ctx.fill()
    ctx.restore()


def _bubbles(ctx, w, h, colours, style, rng):
    for _ in range(22):
        r = rng.uniform(3, 18)
        x, y = rng.uniform(0, w), rng.uniform(0, h * 0.8)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill_stroke(ctx, radial(x, y, 0, r, [(0, WHITE.alpha(0.02)), (0.8, WHITE.alpha(0.1)), (1, WHITE.alpha(0.22))]))


def _hills(ctx, w, h, colours, style, rng):
    low = colours[-1]
    for depth, (top, tint) in enumerate(((0.74, 0.3), (0.84, 0.5))):
        base = h * top
        ctx.move_to(0, h)
        steps = 48
        phase = rng.uniform(0, math.pi * 2)
        for i in range(steps + 1):
            x = w * i / steps
            y = base + math.sin(x / w * math.pi * (2 + depth) + phase) * h * 0.025 - \
                math.sin(x / w * math.pi) * h * 0.03
            ctx.line_to(x, y)
        ctx.line_to(w, h)
        ctx.close_path()
        fill_stroke(ctx, vertical(base - h * 0.06, h, [(0, low.darker(tint)), (1, low.darker(tint + 0.25))]))
    ctx.rectangle(0, h * 0.93, w, h * 0.07)
    fill_stroke(ctx, vertical(h * 0.93, h, [(0, BLACK.alpha(0)), (1, BLACK.alpha(0.35))]))


def _balls(ctx, w, h, colours, style, rng):
    """A ball's bouncing path across the scene with a ball of each element on it."""
    points = []
    x, y0 = w * -0.05, h * 0.56
    hops = [(w * 0.3, h * 0.16), (w * 0.26, h * 0.1), (w * 0.22, h * 0.07), (w * 0.2, h * 0.045)]
    for span, lift in hops:
        for i in range(25):
            t = i / 24
            points.append((x + span * t, y0 - 4 * lift * t * (1 - t)))
        x += span
    ctx.save()
    ctx.set_dash([1.5, 4.5])
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(1.6)
    WHITE.alpha(0.45).use(ctx)
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.stroke()
    ctx.restore()
    for i, k in enumerate((12, 37, 58, 80)):
        px, py = points[min(k, len(points) - 1)]
        kinds_game.ball_at(ctx, px, py - 6, 6 + (3 - i) * 1.2, style.colour(f"element{i % 5 + 1}"))
    for _ in range(6):
        sx, sy = rng.uniform(w * 0.05, w * 0.95), rng.uniform(h * 0.05, h * 0.45)
        s = rng.uniform(1.5, 3)
        star_path(ctx, sx, sy, s, s * 0.35, points=4, turn=0)
        fill_stroke(ctx, WHITE.alpha(0.8))


def _tiles(ctx, w, h, colours, style, rng):
    _lattice(ctx, w, h, 16, WHITE.alpha(0.05))


def _land(ctx, w, h, colours, style, rng):
    """Meadows and groves over a map piece. Whatever crosses the top or bottom edge is drawn again
    on the other side, so that copies of the piece stack without a seam."""
    mid = colours[len(colours) // 2]
    for _ in range(16):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        rx, ry = rng.uniform(w * 0.06, w * 0.16), rng.uniform(h * 0.05, h * 0.12)
        tone = WHITE.alpha(0.09) if rng.random() < 0.5 else BLACK.alpha(0.1)
        for dy in (-h, 0, h):
            ctx.save()
            ctx.translate(x, y + dy)
            ctx.scale(rx, ry)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            fill_stroke(ctx, tone)
    for _ in range(44):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(w * 0.008, w * 0.016)
        for dy in (-h, 0, h):
            ctx.arc(x, y + dy + r * 0.5, r, 0, 2 * math.pi)
            fill_stroke(ctx, BLACK.alpha(0.18))
            ctx.arc(x, y + dy, r, 0, 2 * math.pi)
            fill_stroke(ctx, radial(x - r * 0.3, y + dy - r * 0.3, 0, r * 1.3,
                                    [(0, mid.lighter(0.3)), (1, mid.darker(0.35))]))


DECOR = {"glow": _glow, "rays": _rays, "bubbles": _bubbles, "hills": _hills, "balls": _balls, "tiles": _tiles,
         "land": _land}


def logo(ctx, pic, style):
    w, h = pic.size
    gold = style.colour(pic.get("color"))
    ink = style.colour("ink")
    # A warm glow behind the title, an ellipse that fades out before the picture's edges.
    ctx.save()
    ctx.translate(w / 2, h * 0.45)
    ctx.scale(w / h, 1)
    ctx.arc(0, 0, h * 0.5, 0, 2 * math.pi)
    ctx.set_source(radial(0, 0, 0, h * 0.5, [(0, gold.alpha(0.35)), (1, gold.alpha(0))]))
    ctx.fill()
    ctx.restore()

    title = pic.get("caption")
    ty, size = h * 0.4, h * 0.42
    size = style.fonts.fit(ctx, title, size, w * 0.9 - size * 0.3)
    fill = vertical(ty - size / 2, ty + size / 2,
                    [(0, style.colour("cream")), (0.45, gold.lighter(0.2)), (0.55, gold), (1, gold.darker(0.3))])
    # Two outlines, a wide dark one and a thin light one inside it, as on a game title.
    caption(ctx, style.fonts, title, w / 2, ty, size, gold.darker(0.5), ink, size * 0.12, shadow=BLACK.alpha(0.4),
            spacing=size * 0.04)
    caption(ctx, style.fonts, title, w / 2, ty, size, fill, WHITE.alpha(0.9), size * 0.035, spacing=size * 0.04)

    subtitle = pic.get("subtitle")
    if subtitle:
        ribbon = style.colour(pic.get("ribbon", "red"))
        rw, rh, ry = w * 0.7, h * 0.2, h * 0.72
        x0 = (w - rw) / 2
        for side in (-1, 1):  # folded tails behind the band
            ex = x0 if side < 0 else x0 + rw
            ctx.move_to(ex, ry + rh * 0.25)
            ctx.line_to(ex + side * rh * 0.9, ry + rh * 0.25)
            ctx.line_to(ex + side * rh * 0.55, ry + rh * 0.75)
            ctx.line_to(ex + side * rh * 0.9, ry + rh * 1.25)
            ctx.line_to(ex, ry + rh * 1.25)
            ctx.close_path()
            fill_stroke(ctx, ribbon.darker(0.35), ink, style.stroke("thin"))
        rounded_rect(ctx, x0, ry, rw, rh, style.radius("small"))
        fill_stroke(ctx, vertical(ry, ry + rh, [(0, ribbon.lighter(0.25)), (1, ribbon.darker(0.15))]), ink,
                    style.stroke("thin"))
        caption(ctx, style.fonts, subtitle, w / 2, ry + rh / 2, rh * 0.6, WHITE, ribbon.darker(0.55), rh * 0.06,
                max_width=rw - 6)
    for sx, sy, s in ((w * 0.08, h * 0.16, 6), (w * 0.93, h * 0.58, 5), (w * 0.86, h * 0.1, 3.5)):
        star_path(ctx, sx, sy, s, s * 0.32, points=4, turn=0)
        fill_stroke(ctx, WHITE.alpha(0.95))


KINDS = {"button": button, "tab": tab, "panel": panel, "bar": bar, "strip": strip, "background": background,
         "logo": logo}
