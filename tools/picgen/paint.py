"""Cairo helpers shared by every kind of picture: colours, rounded shapes, gradients and captions.

All coordinates are design units; the canvas is scaled by the manifest's density before a kind
draws, so one design unit is `density` pixels in the file.
"""

import math

import cairo


class Colour:
    """An RGBA colour with components from 0 to 1."""

    def __init__(self, r, g, b, a=1.0):
        self.r, self.g, self.b, self.a = r, g, b, a

    @staticmethod
    def hex(text):
        text = text.lstrip("#")
        if len(text) not in (6, 8):
            raise ValueError("expected #rrggbb or #rrggbbaa, not #" + text)
        v = [int(text[i:i + 2], 16) / 255 for i in range(0, len(text), 2)]
        return Colour(*v)

    def mix(self, other, t):
        """`t` of the way from this colour to `other`."""
        return Colour(self.r + (other.r - self.r) * t, self.g + (other.g - self.g) * t,
                      self.b + (other.b - self.b) * t, self.a + (other.a - self.a) * t)

    def lighter(self, t):
        return self.mix(WHITE.alpha(self.a), t)

    def darker(self, t):
        return self.mix(BLACK.alpha(self.a), t)

    def alpha(self, a):
        return Colour(self.r, self.g, self.b, a)

    def grey(self):
        luma = 0.3 * self.r + 0.59 * self.g + 0.11 * self.b
        return Colour(luma, luma, luma, self.a)

    def use(self, ctx):
        ctx.set_source_rgba(self.r, self.g, self.b, self.a)


WHITE = Colour(1, 1, 1)
BLACK = Colour(0, 0, 0)


def rounded_rect(ctx, x, y, w, h, r, corners=(True, True, True, True)):
    """A rectangle path with corners of radius `r` (top left, top right, bottom right, bottom left)."""
    r = max(0.0, min(r, w / 2, h / 2))
    tl, tr, br, bl = (r if c else 0 for c in corners)
    ctx.new_sub_path()
    ctx.arc(x + w - tr, y + tr, tr, -math.pi / 2, 0)
    ctx.arc(x + w - br, y + h - br, br, 0, math.pi / 2)
    ctx.arc(x + bl, y + h - bl, bl, math.pi / 2, math.pi)
    ctx.arc(x + tl, y + tl, tl, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical(y0, y1, stops):
    """A top-to-bottom gradient through (offset, Colour) stops."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, c.r, c.g, c.b, c.a)
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, c.r, c.g, c.b, c.a)
    return g


def star_path(ctx, cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def fill_stroke(ctx, fill, stroke=None, width=0):
    """Fills the current path (a Colour or a cairo pattern) and strokes it when asked."""
    if isinstance(fill, Colour):
        fill.use(ctx)
    else:
        ctx.set_source(fill)
    if stroke is not None and width > 0:
        ctx.fill_preserve()
        stroke.use(ctx)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.fill()


class Fonts:
    """The one font of the picture set (WenQuanYi Micro Hei, bold for captions)."""

    def __init__(self, family):
        self.family = family

    def select(self, ctx, size, bold=True):
        ctx.select_font_face(self.family, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(size)

    def fit(self, ctx, text, size, max_width, bold=True):
        """`size`, shrunk until `text` is at most `max_width` wide."""
        while size > 4:
            self.select(ctx, size, bold)
            if ctx.text_extents(text).x_advance <= max_width:
                break
            size -= 0.5
        return size


def caption(ctx, fonts, text, cx, cy, size, fill, outline=None, outline_width=0.0, shadow=None,
            max_width=None, bold=True, spacing=0.0):
    """Draws `text` centred on (cx, cy): a soft shadow, an outline, then the fill (a Colour or a
    pattern whose coordinates are the caption's box)."""
    if not text:
        return
    if max_width is not None:
        size = fonts.fit(ctx, text, size, max_width - outline_width * 2, bold)
    fonts.select(ctx, size, bold)
    glyph_w = [ctx.text_extents(ch).x_advance for ch in text]
    width = sum(glyph_w) + spacing * (len(text) - 1)
    ext = ctx.text_extents(text)
    x = cx - width / 2
    baseline = cy - (ext.y_bearing + ext.height / 2)

    def path(dx=0.0, dy=0.0):
        ctx.new_path()
        pos = x + dx
        for ch, w in zip(text, glyph_w):
            ctx.move_to(pos, baseline + dy)
            ctx.text_path(ch)
            pos += w + spacing

    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if shadow is not None:
        path(0, max(1.0, size * 0.08))
        if outline is not None and outline_width > 0:
            shadow.use(ctx)
            ctx.set_line_width(outline_width * 2)
            ctx.stroke_preserve()
        shadow.use(ctx)
        ctx.fill()
    path()
    if outline is not None and outline_width > 0:
        outline.use(ctx)
        ctx.set_line_width(outline_width * 2)
        ctx.stroke_preserve()
    if isinstance(fill, Colour):
        fill.use(ctx)
    else:
        ctx.set_source(fill)
    ctx.fill()
    ctx.restore()
