"""Pictures drawn from the game's data: a card's figure, head, portrait and ball, a monster or boss,
and the goods (items, equipment, gems, card pieces).

Everything is derived from the row's own fields, so the same row draws the same picture on every
run: the element gives the colours and the emblem, the star count the frame and the star row, the
card's family (its code without the last two digits) the silhouette, headgear and weapon, the code
itself the costume's colours, and the name's first character the mark. Cards of one family (a card
and its evolutions) therefore look alike and grow more ornate with their stars.
"""

import math
import random

import cairo

from kinds_game import ball_at, chest
from paint import BLACK, WHITE, Colour, caption, fill_stroke, radial, rounded_rect, star_path, vertical

ELEMENT_SIGNS = {1: "火", 2: "水", 3: "木", 4: "光", 5: "暗"}
BODIES = ("armour", "robe", "tunic", "heavy", "winged", "spirit")
HEADGEAR = ("helmet", "hood", "hat", "circlet", "horns", "spikes", "long", "none")
WEAPONS = ("sword", "staff", "bow", "shield", "spear", "orb", "none")
CLOTH = ("quality3", "quality4", "red", "green", "blue", "amber", "slate", "cream", "quality5")
# A weapon the name tells, before the family's own choice.
WEAPON_WORDS = (("剑", "sword"), ("射", "bow"), ("法师", "staff"), ("贤", "staff"), ("守", "shield"),
                ("骑士", "spear"), ("刺客", "sword"), ("武者", "sword"), ("歌", "orb"), ("精灵", "orb"), ("女王", "staff"))
HAIR = ("ink", "amber", "gold", "cream", "red", "dusk", "slate", "quality4")


def _number(row, key, default=0):
    try:
        return int(float(row.get(key, default) or default))
    except ValueError:
        return default


def _rng(*keys):
    """A scattering fixed by the row's own values (the same on every run and machine)."""
    seed = 0
    for k in keys:
        for ch in str(k):
            seed = (seed * 131 + ord(ch)) % (1 << 61)
    return random.Random(seed)


def _element(style, n):
    return style.colour(f"element{n}") if n in ELEMENT_SIGNS else style.colour("grey")


def _quality(style, star):
    return style.colour(f"quality{min(6, max(1, star))}")


def _skin():
    return Colour(1.0, 0.86, 0.72)


class Look:
    """A card's or monster's drawn parts, chosen from its row."""

    def __init__(self, style, table, row):
        self.table = table
        self.code = _number(row, "ID")
        self.name = row.get("name", "") or "?"
        self.mark = self.name[0]
        element = _number(row, "attackNature") or _number(row, "AttackAttribute")
        self.element_no = element
        self.element = _element(style, element)
        self.star = _number(row, "star", 1) or 1
        self.type = _number(row, "type")
        family = _rng(table, self.code // 100)
        self.body = family.choice(BODIES)
        self.headgear = family.choice(HEADGEAR)
        self.weapon = family.choice(WEAPONS)
        for word, weapon in WEAPON_WORDS:
            if word in self.name:
                self.weapon = weapon
                break
        own = _rng(table, self.code)
        self.cloth = style.colour(own.choice(CLOTH))
        self.hair = style.colour(own.choice(HAIR))
        self.trim = style.colour("gold" if self.star >= 4 else own.choice(("cream", "gold", "slate")))
        self.cape = self.star >= 4 or own.random() < 0.3
        self.ink = style.colour("ink")
        self.rng = own


# --- the card's figure, on a 100 x 140 grid ---------------------------------------------------


def _emblem(ctx, n, cx, cy, r, colour):
    """The element's sign as a shape: a flame, a drop, a leaf, a sun, a crescent."""
    ctx.new_path()
    if n == 1:
        ctx.move_to(cx, cy - r)
        ctx.curve_to(cx + r * 0.9, cy - r * 0.1, cx + r * 0.8, cy + r, cx, cy + r)
        ctx.curve_to(cx - r * 0.8, cy + r, cx - r * 0.9, cy + r * 0.1, cx - r * 0.2, cy - r * 0.35)
        ctx.curve_to(cx - r * 0.1, cy - r * 0.05, cx + r * 0.1, cy - r * 0.4, cx, cy - r)
    elif n == 2:
        ctx.move_to(cx, cy - r)
        ctx.curve_to(cx + r * 0.3, cy - r * 0.4, cx + r * 0.75, cy, cx + r * 0.75, cy + r * 0.35)
        ctx.arc(cx, cy + r * 0.35, r * 0.75, 0, math.pi)
        ctx.curve_to(cx - r * 0.75, cy, cx - r * 0.3, cy - r * 0.4, cx, cy - r)
    elif n == 3:
        ctx.move_to(cx - r * 0.8, cy + r * 0.8)
        ctx.curve_to(cx - r * 0.9, cy - r * 0.6, cx + r * 0.2, cy - r, cx + r * 0.9, cy - r * 0.9)
        ctx.curve_to(cx + r, cy - r * 0.1, cx + r * 0.4, cy + r * 0.9, cx - r * 0.8, cy + r * 0.8)
    elif n == 4:
        star_path(ctx, cx, cy, r, r * 0.55, points=8)
    elif n == 5:
        ctx.arc(cx, cy, r * 0.85, math.pi * 0.35, math.pi * 1.65)
        ctx.arc_negative(cx + r * 0.35, cy - r * 0.1, r * 0.65, math.pi * 1.45, math.pi * 0.6)
    else:
        ctx.arc(cx, cy, r * 0.7, 0, 2 * math.pi)
    ctx.close_path()
    colour.use(ctx)
    ctx.fill()


def _ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def _limb(ctx, x0, y0, x1, y1, width, colour, ink):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ink.use(ctx)
    ctx.set_line_width(width + 2.4)
    ctx.stroke_preserve()
    colour.use(ctx)
    ctx.set_line_width(width)
    ctx.stroke()


def _weapon_back(ctx, look):
    ink, trim = look.ink, look.trim
    if look.weapon == "staff":
        _limb(ctx, 78, 34, 74, 118, 3.2, Colour(0.55, 0.36, 0.2), ink)
        ctx.arc(78, 30, 7, 0, 2 * math.pi)
        fill_stroke(ctx, radial(78, 30, 0, 7, [(0, WHITE), (0.5, look.element.lighter(0.3)), (1, look.element)]),
                    ink, 1.2)
    elif look.weapon == "spear":
        _limb(ctx, 80, 20, 74, 120, 2.6, Colour(0.5, 0.34, 0.2), ink)
        ctx.move_to(80.5, 8)
        ctx.line_to(85, 24)
        ctx.line_to(76, 23)
        ctx.close_path()
        fill_stroke(ctx, vertical(8, 24, [(0, WHITE), (1, trim.mix(WHITE, 0.3))]), ink, 1.2)
    elif look.weapon == "bow":
        ctx.new_path()
        ctx.arc(70, 75, 30, -math.pi * 0.42, math.pi * 0.42)
        ink.use(ctx)
        ctx.set_line_width(5)
        ctx.stroke_preserve()
        Colour(0.6, 0.4, 0.2).use(ctx)
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.move_to(70 + 30 * math.cos(-math.pi * 0.42), 75 + 30 * math.sin(-math.pi * 0.42))
        ctx.line_to(70 + 30 * math.cos(math.pi * 0.42), 75 + 30 * math.sin(math.pi * 0.42))
        look.trim.lighter(0.5).use(ctx)
        ctx.set_line_width(0.8)
        ctx.stroke()


def _weapon_front(ctx, look):
    ink, trim = look.ink, look.trim
    if look.weapon == "sword":
        ctx.move_to(76, 24)
        ctx.line_to(80, 28)
        ctx.line_to(82, 80)
        ctx.line_to(76, 80)
        ctx.close_path()
        fill_stroke(ctx, vertical(24, 80, [(0, WHITE), (1, Colour(0.7, 0.78, 0.88))]), ink, 1.2)
        rounded_rect(ctx, 70, 79, 18, 4, 2)
        fill_stroke(ctx, trim, ink, 1)
        rounded_rect(ctx, 77, 83, 4, 9, 1.5)
        fill_stroke(ctx, Colour(0.45, 0.28, 0.16), ink, 1)
    elif look.weapon == "shield":
        ctx.move_to(14, 62)
        ctx.curve_to(22, 58, 32, 58, 38, 62)
        ctx.curve_to(38, 82, 32, 92, 26, 98)
        ctx.curve_to(20, 92, 14, 82, 14, 62)
        ctx.close_path()
        fill_stroke(ctx, vertical(58, 98, [(0, trim.lighter(0.4)), (1, trim.darker(0.3))]), ink, 1.5)
        _emblem(ctx, look.element_no, 26, 75, 7, look.element.darker(0.15))
    elif look.weapon == "orb":
        ctx.arc(80, 84, 8, 0, 2 * math.pi)
        fill_stroke(ctx, radial(80, 84, 0, 8, [(0, WHITE), (0.45, look.element.lighter(0.35)), (1, look.element)],
                                fx=77, fy=81), ink, 1.2)


def _torso(ctx, look, skin):
    ink, cloth, trim, main = look.ink, look.cloth, look.trim, look.element.mix(look.cloth, 0.35).darker(0.15)
    body = look.body
    if look.cape:
        ctx.move_to(34, 54)
        ctx.curve_to(22, 80, 20, 110, 24, 124)
        ctx.line_to(76, 124)
        ctx.curve_to(80, 110, 78, 80, 66, 54)
        ctx.close_path()
        fill_stroke(ctx, vertical(54, 124, [(0, cloth.darker(0.1)), (1, cloth.darker(0.5))]), ink, 1.5)
    if body == "winged":
        for side in (-1, 1):
            ctx.move_to(50 + side * 8, 64)
            ctx.curve_to(50 + side * 30, 34, 50 + side * 48, 40, 50 + side * 46, 56)
            ctx.curve_to(50 + side * 40, 64, 50 + side * 44, 74, 50 + side * 36, 82)
            ctx.curve_to(50 + side * 26, 80, 50 + side * 16, 76, 50 + side * 8, 72)
            ctx.close_path()
            fill_stroke(ctx, vertical(36, 82, [(0, WHITE), (1, trim.mix(look.element, 0.3).lighter(0.3))]), ink, 1.2)
    # legs
    if body != "spirit":
        leg = cloth.darker(0.35) if body != "robe" else cloth.darker(0.5)
        for x in (42, 58):
            rounded_rect(ctx, x - 5, 92, 10, 30, 4)
            fill_stroke(ctx, leg, ink, 1.4)
            rounded_rect(ctx, x - 6.5, 116, 13, 8, 3)
            fill_stroke(ctx, Colour(0.35, 0.22, 0.14), ink, 1.2)
    # the body
    wide = {"armour": 18, "robe": 14, "tunic": 13, "heavy": 24, "winged": 13, "spirit": 14}[body]
    hem = {"armour": 96, "robe": 122, "tunic": 100, "heavy": 98, "winged": 98, "spirit": 112}[body]
    flare = {"robe": 12, "spirit": 4, "heavy": 2}.get(body, 4)
    ctx.move_to(50 - wide, 56)
    ctx.curve_to(50 - wide - 2, 70, 50 - wide - flare, hem - 12, 50 - wide - flare, hem)
    if body == "spirit":
        for i in range(4):
            x0 = 50 - wide - flare + (i + 1) * (2 * (wide + flare)) / 4
            ctx.curve_to(x0 - 8, hem + 8, x0 - 4, hem - 4, x0, hem)
    else:
        ctx.line_to(50 + wide + flare, hem)
    ctx.curve_to(50 + wide + flare, hem - 12, 50 + wide + 2, 70, 50 + wide, 56)
    ctx.curve_to(60, 51, 40, 51, 50 - wide, 56)
    ctx.close_path()
    fill_stroke(ctx, vertical(52, hem, [(0, main.lighter(0.35)), (0.6, main), (1, main.darker(0.35))]), ink, 1.6)
    # trim: a belt or sash, and a collar
    if body in ("armour", "heavy"):
        for side in (-1, 1):
            ctx.arc(50 + side * (wide - 2), 59, 7, 0, 2 * math.pi)
            fill_stroke(ctx, vertical(52, 66, [(0, trim.lighter(0.4)), (1, trim.darker(0.2))]), ink, 1.2)
        _emblem(ctx, look.element_no, 50, 72, 6, trim.lighter(0.2))
    rounded_rect(ctx, 50 - wide - 1, 84, 2 * wide + 2, 5, 2)
    fill_stroke(ctx, trim, ink, 1)
    ctx.move_to(43, 54)
    ctx.line_to(50, 64)
    ctx.line_to(57, 54)
    trim.lighter(0.2).use(ctx)
    ctx.set_line_width(2.2)
    ctx.stroke()
    # arms
    arm = main.darker(0.1)
    _limb(ctx, 50 - wide + 1, 60, 50 - wide - 6, 84, 6.5, arm, ink)
    _limb(ctx, 50 + wide - 1, 60, 76, 84, 6.5, arm, ink)
    for x in (50 - wide - 6, 76):
        ctx.arc(x, 86, 3.8, 0, 2 * math.pi)
        fill_stroke(ctx, skin, ink, 1)


def _head(ctx, look, skin, cx=50, cy=38, r=14):
    ink, hair, trim = look.ink, look.hair, look.trim
    gear = look.headgear
    if gear == "long":
        ctx.move_to(cx - r - 1, cy)
        ctx.curve_to(cx - r - 4, cy + r * 1.6, cx - r * 0.4, cy + r * 1.8, cx, cy + r * 1.2)
        ctx.curve_to(cx + r * 0.4, cy + r * 1.8, cx + r + 4, cy + r * 1.6, cx + r + 1, cy)
        ctx.close_path()
        fill_stroke(ctx, hair.darker(0.1), ink, 1.4)
    if gear == "hood":
        ctx.arc(cx, cy - 1, r + 5, math.pi * 0.85, math.pi * 2.15)
        ctx.curve_to(cx + r + 6, cy + r + 8, cx - r - 6, cy + r + 8, cx - r - 4.5, cy + 5)
        ctx.close_path()
        fill_stroke(ctx, look.cloth.darker(0.2), ink, 1.5)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(ctx, vertical(cy - r, cy + r, [(0, skin.lighter(0.2)), (1, skin.darker(0.12))]), ink, 1.6)
    # hair over the brow
    if gear not in ("helmet", "hood"):
        ctx.move_to(cx - r - 0.5, cy + 1)
        ctx.curve_to(cx - r, cy - r * 1.3, cx + r, cy - r * 1.3, cx + r + 0.5, cy + 1)
        ctx.curve_to(cx + r * 0.5, cy - r * 0.5, cx - r * 0.2, cy - r * 0.4, cx - r - 0.5, cy + 1)
        ctx.close_path()
        fill_stroke(ctx, vertical(cy - r, cy, [(0, hair.lighter(0.3)), (1, hair)]), ink, 1.3)
    # eyes and a smile
    for dx in (-5, 5):
        ctx.arc(cx + dx, cy + 2, 2.1, 0, 2 * math.pi)
        fill_stroke(ctx, ink)
        ctx.arc(cx + dx + 0.7, cy + 1.3, 0.7, 0, 2 * math.pi)
        fill_stroke(ctx, WHITE)
    ctx.new_path()
    ctx.arc(cx, cy + 6, 3, math.pi * 0.2, math.pi * 0.8)
    ink.use(ctx)
    ctx.set_line_width(1)
    ctx.stroke()
    if gear == "helmet":
        ctx.arc(cx, cy - 1, r + 1.5, math.pi, 2 * math.pi)
        ctx.line_to(cx + r + 1.5, cy + 2)
        ctx.line_to(cx - r - 1.5, cy + 2)
        ctx.close_path()
        fill_stroke(ctx, vertical(cy - r, cy, [(0, WHITE), (1, Colour(0.62, 0.68, 0.78))]), ink, 1.4)
        ctx.move_to(cx, cy - r - 1)
        ctx.curve_to(cx + 6, cy - r - 12, cx + 16, cy - r - 8, cx + 20, cy - r + 2)
        ctx.curve_to(cx + 12, cy - r - 3, cx + 6, cy - r - 2, cx, cy - r - 1)
        fill_stroke(ctx, look.cloth.lighter(0.1), ink, 1.1)
    elif gear == "hat":
        ctx.move_to(cx - r - 7, cy - r * 0.45)
        ctx.line_to(cx + r + 7, cy - r * 0.45)
        ctx.line_to(cx + 4, cy - r - 22)
        ctx.curve_to(cx + 2, cy - r - 14, cx - 2, cy - r - 6, cx - r - 7, cy - r * 0.45)
        ctx.close_path()
        fill_stroke(ctx, vertical(cy - r - 22, cy, [(0, look.cloth.lighter(0.2)), (1, look.cloth.darker(0.3))]), ink,
                    1.4)
        rounded_rect(ctx, cx - r - 2, cy - r * 0.6, 2 * r + 4, 4, 2)
        fill_stroke(ctx, trim, ink, 1)
    elif gear == "circlet":
        ctx.move_to(cx - r + 1, cy - r * 0.55)
        ctx.curve_to(cx - r * 0.5, cy - r * 0.8, cx + r * 0.5, cy - r * 0.8, cx + r - 1, cy - r * 0.55)
        trim.use(ctx)
        ctx.set_line_width(2.4)
        ctx.stroke()
        ctx.arc(cx, cy - r * 0.78, 2.4, 0, 2 * math.pi)
        fill_stroke(ctx, look.element.lighter(0.3), ink, 0.8)
    elif gear == "horns":
        for side in (-1, 1):
            ctx.move_to(cx + side * (r - 4), cy - r + 3)
            ctx.curve_to(cx + side * (r + 4), cy - r - 4, cx + side * (r + 6), cy - r - 10, cx + side * (r + 2),
                         cy - r - 14)
            ctx.curve_to(cx + side * (r + 1), cy - r - 6, cx + side * (r - 4), cy - r - 2, cx + side * (r - 9),
                         cy - r + 1)
            ctx.close_path()
            fill_stroke(ctx, vertical(cy - r - 14, cy - r, [(0, Colour(1, 0.96, 0.86)), (1, Colour(0.7, 0.62, 0.5))]),
                        ink, 1.1)
    elif gear == "spikes":
        ctx.move_to(cx - r, cy - r * 0.3)
        for i in range(5):
            a = math.pi * (1.1 + i * 0.2)
            ctx.line_to(cx + (r + 9) * math.cos(a + 0.1), cy - 2 + (r + 9) * math.sin(a + 0.1))
            ctx.line_to(cx + (r - 2) * math.cos(a + 0.2), cy - 2 + (r - 2) * math.sin(a + 0.2))
        ctx.line_to(cx + r, cy - r * 0.3)
        ctx.close_path()
        fill_stroke(ctx, vertical(cy - r - 9, cy, [(0, hair.lighter(0.3)), (1, hair)]), ink, 1.3)
    if look.star >= 5:
        _crown(ctx, cx, cy - r - 1, r * 0.9, look.trim, ink)


def _crown(ctx, cx, base, r, gold, ink):
    ctx.move_to(cx - r, base)
    ctx.line_to(cx - r * 1.05, base - r * 0.8)
    ctx.line_to(cx - r * 0.5, base - r * 0.35)
    ctx.line_to(cx, base - r * 1.05)
    ctx.line_to(cx + r * 0.5, base - r * 0.35)
    ctx.line_to(cx + r * 1.05, base - r * 0.8)
    ctx.line_to(cx + r, base)
    ctx.close_path()
    fill_stroke(ctx, vertical(base - r, base, [(0, gold.lighter(0.5)), (1, gold.darker(0.2))]), ink, max(0.8, r * 0.1))
    for dx in (-r * 1.05, 0, r * 1.05):
        ctx.arc(cx + dx, base - (r * 0.8 if dx else r * 1.05), max(0.8, r * 0.14), 0, 2 * math.pi)
        fill_stroke(ctx, WHITE.alpha(0.9))


def figure(ctx, look):
    """The card's whole figure on a 100 x 140 grid."""
    skin = _skin()
    _weapon_back(ctx, look)
    _torso(ctx, look, skin)
    _head(ctx, look, skin)
    _weapon_front(ctx, look)


def _backdrop(ctx, look, style, x, y, w, h, r):
    el = look.element
    rounded_rect(ctx, x, y, w, h, r)
    fill_stroke(ctx, vertical(y, y + h, [(0, el.mix(style.colour("navy"), 0.35).lighter(0.15)),
                                         (1, el.mix(style.colour("navy"), 0.75))]))
    ctx.save()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    _emblem(ctx, look.element_no, x + w * 0.5, y + h * 0.4, min(w, h) * 0.45, el.lighter(0.2).alpha(0.22))
    ctx.restore()


def _mark(ctx, style, look, cx, cy, r):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_stroke(ctx, vertical(cy - r, cy + r, [(0, look.element.lighter(0.25)), (1, look.element.darker(0.35))]),
                style.colour("gold"), max(0.6, r * 0.14))
    caption(ctx, style.fonts, look.mark, cx, cy, r * 1.3, WHITE, look.element.darker(0.7), max(0.4, r * 0.1),
            max_width=r * 1.7)


def _stars(ctx, style, n, cx, cy, r):
    gap = r * 2.1
    x0 = cx - gap * (n - 1) / 2
    for i in range(n):
        star_path(ctx, x0 + i * gap, cy, r, r * 0.45)
        fill_stroke(ctx, vertical(cy - r, cy + r, [(0, style.colour("gold").lighter(0.5)), (1, style.colour("gold"))]),
                    style.colour("ink"), max(0.4, r * 0.15))


def _tile_frame(ctx, style, look, x, y, w, h, r):
    q = _quality(style, look.star)
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_line_width(max(1.5, w * 0.06))
    ctx.set_source(vertical(y, y + h, [(0, q.lighter(0.45)), (1, q.darker(0.3))]))
    ctx.stroke()
    rounded_rect(ctx, x - w * 0.03, y - w * 0.03, w + w * 0.06, h + w * 0.06, r + w * 0.03)
    style.colour("ink").use(ctx)
    ctx.set_line_width(style.stroke("thin"))
    ctx.stroke()


def _bust(ctx, look, size):
    """The figure's head and shoulders filling a square of `size`."""
    ctx.save()
    k = size / 70
    ctx.scale(k, k)
    ctx.translate(-15, -2)
    figure(ctx, look)
    ctx.restore()


def face(ctx, pic, style):
    table, row = pic.row
    look = Look(style, table, row)
    w, h = pic.size
    if table in ("monster", "boss"):
        if pic.get("view") == "ball":
            creature_ball(ctx, pic, style, look)
        else:
            creature(ctx, pic, style, look)
        return
    view = pic.get("view", "pic")
    if view == "pic":
        # The full figure on clear ground over its element's emblem, the stars below.
        ctx.save()
        ctx.scale(w / 100, h / 140)
        ctx.arc(50, 70, 46, 0, 2 * math.pi)
        fill_stroke(ctx, radial(50, 70, 0, 46, [(0, look.element.alpha(0.45)), (1, look.element.alpha(0))]))
        _emblem(ctx, look.element_no, 50, 62, 40, look.element.lighter(0.3).alpha(0.25))
        _ellipse(ctx, 50, 126, 30, 5)
        fill_stroke(ctx, BLACK.alpha(0.3))
        figure(ctx, look)
        _stars(ctx, style, min(look.star, 7), 50, 134, 4)
        _mark(ctx, style, look, 11, 11, 8)
        ctx.restore()
        return
    if view == "card":
        # A card's face: the figure over its element in the quality's frame, its name below.
        ctx.save()
        ctx.scale(w / 100, h / 140)
        _backdrop(ctx, look, style, 3, 3, 94, 134, 8)
        ctx.save()
        rounded_rect(ctx, 3, 3, 94, 134, 8)
        ctx.clip()
        ctx.translate(6, 0)
        ctx.scale(0.88, 0.88)
        figure(ctx, look)
        ctx.restore()
        rounded_rect(ctx, 8, 112, 84, 20, 4)
        fill_stroke(ctx, style.colour("navy").alpha(0.85))
        caption(ctx, style.fonts, look.name, 50, 118.5, 11, WHITE, style.colour("ink"), 1, max_width=80)
        _stars(ctx, style, min(look.star, 7), 50, 128, 3.2)
        _tile_frame(ctx, style, look, 3, 3, 94, 134, 8)
        _mark(ctx, style, look, 14, 14, 9)
        ctx.restore()
        return
    s = min(w, h)
    ctx.save()
    ctx.translate((w - s) / 2, (h - s) / 2)
    if view == "ball":
        r = s / 2 * 0.9
        ball_at(ctx, s / 2, s / 2, r, look.element)
        ctx.save()
        ctx.arc(s / 2, s / 2, r * 0.74, 0, 2 * math.pi)
        ctx.clip()
        ctx.arc(s / 2, s / 2, r * 0.74, 0, 2 * math.pi)
        fill_stroke(ctx, look.element.mix(style.colour("navy"), 0.55))
        ctx.translate(s / 2 - r * 0.74, s / 2 - r * 0.74)
        _bust(ctx, look, r * 1.48)
        ctx.restore()
        ctx.arc(s / 2, s / 2, r * 0.74, 0, 2 * math.pi)
        style.colour("gold").use(ctx)
        ctx.set_line_width(max(0.8, s * 0.03))
        ctx.stroke()
        _ellipse(ctx, s / 2 - r * 0.3, s / 2 - r * 0.55, r * 0.4, r * 0.2)
        fill_stroke(ctx, WHITE.alpha(0.45))
        ctx.restore()
        return
    # head (a square tile) and portrait (a round one): the bust in the quality's frame
    pad = s * 0.06
    radius = (s - 2 * pad) / 2 if view == "portrait" else style.radius("medium")
    _backdrop(ctx, look, style, pad, pad, s - 2 * pad, s - 2 * pad, radius)
    ctx.save()
    rounded_rect(ctx, pad, pad, s - 2 * pad, s - 2 * pad, radius)
    ctx.clip()
    ctx.translate(pad, pad + s * 0.04)
    _bust(ctx, look, s - 2 * pad)
    ctx.restore()
    _tile_frame(ctx, style, look, pad, pad, s - 2 * pad, s - 2 * pad, radius)
    # Top right: the game puts the element's badge on the top left of a head.
    _mark(ctx, style, look, s * 0.8, s * 0.2, s * 0.13)
    ctx.restore()


# --- monsters and bosses, on a 100 x 140 grid ---------------------------------------------------

CREATURE_WORDS = (("史莱姆", "blob"), ("泡", "blob"), ("蝙蝠", "bat"), ("骷髅", "skull"), ("蟹", "crab"),
                  ("龙", "dragon"), ("树", "tree"), ("魔像", "golem"), ("巨石", "golem"), ("精灵", "sprite"),
                  ("恶魔", "demon"), ("魔王", "demon"), ("将军", "demon"), ("石墙", "wall"), ("木栅", "fence"))
CREATURES = ("blob", "bat", "skull", "crab", "dragon", "tree", "golem", "sprite", "demon")


def _creature_kind(look):
    for word, kind in CREATURE_WORDS:
        if word in look.name:
            return kind
    return CREATURES[_rng("creature", look.code).randrange(len(CREATURES))]


def _eyes(ctx, look, points, r, glow):
    for x, y in points:
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill_stroke(ctx, WHITE if not glow else radial(x, y, 0, r, [(0, WHITE), (1, look.trim)]), look.ink, 1)
        ctx.arc(x + r * 0.15, y + r * 0.2, r * 0.5, 0, 2 * math.pi)
        fill_stroke(ctx, look.ink if not glow else look.element.darker(0.5))


def _fangs(ctx, look, cx, y, w):
    ctx.move_to(cx - w, y)
    ctx.curve_to(cx - w * 0.5, y + w * 0.6, cx + w * 0.5, y + w * 0.6, cx + w, y)
    ctx.close_path()
    fill_stroke(ctx, look.ink.lighter(0.1), look.ink, 1)
    for dx in (-w * 0.55, w * 0.55):
        ctx.move_to(cx + dx - 2.5, y + 0.5)
        ctx.line_to(cx + dx, y + 5)
        ctx.line_to(cx + dx + 2.5, y + 0.5)
        ctx.close_path()
        fill_stroke(ctx, WHITE)


def _body_fill(look, y0, y1):
    c = look.element
    return vertical(y0, y1, [(0, c.lighter(0.45)), (0.55, c), (1, c.darker(0.45))])


def _creature_shape(ctx, kind, look):
    """Draws the creature's body on a 100 x 140 grid; gives the eye points and their size."""
    ink, c = look.ink, look.element
    if kind == "blob":
        ctx.move_to(14, 118)
        ctx.curve_to(8, 70, 30, 40, 50, 40)
        ctx.curve_to(70, 40, 92, 70, 86, 118)
        ctx.close_path()
        fill_stroke(ctx, _body_fill(look, 40, 118), ink, 2)
        _ellipse(ctx, 36, 58, 9, 5)
        fill_stroke(ctx, WHITE.alpha(0.55))
        _fangs(ctx, look, 50, 96, 10)
        return [(38, 80), (62, 80)], 6
    if kind == "bat":
        for side in (-1, 1):
            ctx.move_to(50 + side * 10, 70)
            ctx.curve_to(50 + side * 30, 40, 50 + side * 46, 44, 50 + side * 48, 60)
            for i in range(3):
                x = 50 + side * (48 - i * 12)
                ctx.curve_to(x - side * 3, 66, x - side * 9, 70, x - side * 12, 84 - i * 2)
            ctx.close_path()
            fill_stroke(ctx, vertical(40, 90, [(0, c.darker(0.1)), (1, c.darker(0.55))]), ink, 1.6)
        ctx.arc(50, 78, 17, 0, 2 * math.pi)
        fill_stroke(ctx, _body_fill(look, 60, 96), ink, 2)
        for side in (-1, 1):
            ctx.move_to(50 + side * 5, 63)
            ctx.line_to(50 + side * 14, 50)
            ctx.line_to(50 + side * 15, 66)
            ctx.close_path()
            fill_stroke(ctx, c.darker(0.2), ink, 1.4)
        _fangs(ctx, look, 50, 86, 6)
        return [(43, 76), (57, 76)], 4
    if kind == "skull":
        rounded_rect(ctx, 34, 88, 32, 34, 6)
        fill_stroke(ctx, vertical(88, 122, [(0, WHITE), (1, Colour(0.75, 0.72, 0.66))]), ink, 1.8)
        for y in (96, 104, 112):
            ctx.move_to(38, y)
            ctx.line_to(62, y)
        ink.use(ctx)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.arc(50, 64, 24, 0, 2 * math.pi)
        fill_stroke(ctx, vertical(40, 88, [(0, WHITE), (1, Colour(0.8, 0.77, 0.7))]), ink, 2)
        rounded_rect(ctx, 40, 80, 20, 12, 3)
        fill_stroke(ctx, vertical(80, 92, [(0, WHITE), (1, Colour(0.8, 0.77, 0.7))]), ink, 1.6)
        for x in (45, 50, 55):
            ctx.move_to(x, 82)
            ctx.line_to(x, 92)
        ink.use(ctx)
        ctx.set_line_width(1.2)
        ctx.stroke()
        for x in (40, 60):
            ctx.arc(x, 64, 7, 0, 2 * math.pi)
            fill_stroke(ctx, ink)
        return [(40, 64), (60, 64)], 3
    if kind == "crab":
        for side in (-1, 1):
            for i in range(3):
                _limb(ctx, 50 + side * 20, 96 + i * 5, 50 + side * (36 + i * 3), 114 + i * 4, 3, c.darker(0.3), ink)
            _limb(ctx, 50 + side * 24, 82, 50 + side * 38, 64, 4.5, c.darker(0.15), ink)
            ctx.arc(50 + side * 40, 56, 10, 0, 2 * math.pi)
            fill_stroke(ctx, _body_fill(look, 46, 66), ink, 1.6)
            ctx.move_to(50 + side * 40, 56)
            ctx.line_to(50 + side * 48, 46)
            ctx.line_to(50 + side * 44, 60)
            ctx.close_path()
            fill_stroke(ctx, c.darker(0.5))
        _ellipse(ctx, 50, 92, 30, 18)
        fill_stroke(ctx, _body_fill(look, 74, 110), ink, 2)
        for x in (42, 58):
            _limb(ctx, x, 78, x, 68, 2, c.darker(0.2), ink)
        _fangs(ctx, look, 50, 96, 7)
        return [(42, 66), (58, 66)], 4.5
    if kind == "dragon":
        ctx.move_to(70, 110)
        ctx.curve_to(96, 110, 98, 90, 88, 80)
        ctx.curve_to(92, 96, 82, 102, 70, 100)
        ctx.close_path()
        fill_stroke(ctx, c.darker(0.2), ink, 1.4)
        for side in (-1, 1):
            ctx.move_to(50 + side * 12, 70)
            ctx.curve_to(50 + side * 30, 36, 50 + side * 46, 36, 50 + side * 48, 50)
            ctx.curve_to(50 + side * 40, 58, 50 + side * 36, 72, 50 + side * 20, 86)
            ctx.close_path()
            fill_stroke(ctx, vertical(36, 86, [(0, c.lighter(0.2)), (1, c.darker(0.5))]), ink, 1.5)
        _ellipse(ctx, 50, 94, 22, 24)
        fill_stroke(ctx, _body_fill(look, 70, 118), ink, 2)
        _ellipse(ctx, 50, 98, 12, 16)
        fill_stroke(ctx, Colour(1, 0.9, 0.7).alpha(0.8))
        ctx.move_to(34, 60)
        ctx.curve_to(34, 42, 66, 42, 66, 60)
        ctx.curve_to(66, 70, 60, 76, 50, 76)
        ctx.curve_to(40, 76, 34, 70, 34, 60)
        fill_stroke(ctx, _body_fill(look, 44, 76), ink, 2)
        for side in (-1, 1):
            ctx.move_to(50 + side * 8, 46)
            ctx.line_to(50 + side * 16, 32)
            ctx.line_to(50 + side * 14, 48)
            ctx.close_path()
            fill_stroke(ctx, Colour(1, 0.95, 0.85), ink, 1.2)
        _fangs(ctx, look, 50, 68, 7)
        return [(42, 58), (58, 58)], 3.6
    if kind == "tree":
        rounded_rect(ctx, 40, 80, 20, 40, 4)
        fill_stroke(ctx, vertical(80, 120, [(0, Colour(0.55, 0.36, 0.2)), (1, Colour(0.36, 0.22, 0.12))]), ink, 1.8)
        for x, y, r in ((50, 50, 26), (30, 64, 16), (70, 64, 16), (50, 74, 18)):
            ctx.arc(x, y, r, 0, 2 * math.pi)
            fill_stroke(ctx, _body_fill(look, y - r, y + r), ink, 1.8)
        _limb(ctx, 40, 92, 26, 84, 4, Colour(0.5, 0.33, 0.18), ink)
        _limb(ctx, 60, 92, 74, 84, 4, Colour(0.5, 0.33, 0.18), ink)
        _fangs(ctx, look, 50, 104, 6)
        return [(43, 94), (57, 94)], 3.5
    if kind == "golem":
        for x in (36, 64):
            rounded_rect(ctx, x - 9, 98, 18, 24, 3)
            fill_stroke(ctx, c.darker(0.3), ink, 1.8)
        rounded_rect(ctx, 22, 58, 56, 46, 6)
        fill_stroke(ctx, _body_fill(look, 58, 104), ink, 2)
        for x in (12, 78):
            rounded_rect(ctx, x, 60, 12, 38, 5)
            fill_stroke(ctx, c.darker(0.15), ink, 1.8)
        rounded_rect(ctx, 36, 36, 28, 24, 4)
        fill_stroke(ctx, _body_fill(look, 36, 60), ink, 2)
        ctx.move_to(30, 70)
        ctx.line_to(40, 78)
        ctx.line_to(36, 90)
        ctx.move_to(66, 64)
        ctx.line_to(60, 80)
        c.darker(0.55).use(ctx)
        ctx.set_line_width(1.5)
        ctx.stroke()
        return [(44, 48), (56, 48)], 3.5
    if kind == "sprite":
        for side in (-1, 1):
            ctx.save()
            ctx.translate(50 + side * 20, 66)
            ctx.rotate(side * 0.5)
            ctx.scale(16, 9)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            fill_stroke(ctx, WHITE.alpha(0.6), c.darker(0.3), 1.2)
        ctx.arc(50, 76, 20, 0, 2 * math.pi)
        fill_stroke(ctx, radial(50, 76, 0, 20, [(0, WHITE), (0.5, c.lighter(0.3)), (1, c)], fx=44, fy=70), ink, 1.8)
        for i in range(5):
            a = i * 2 * math.pi / 5 - math.pi / 2
            star_path(ctx, 50 + 30 * math.cos(a), 76 + 30 * math.sin(a), 3.5, 1.5)
            fill_stroke(ctx, c.lighter(0.5))
        return [(44, 74), (56, 74)], 3.5
    # demon
    ctx.move_to(26, 120)
    ctx.curve_to(24, 90, 32, 70, 50, 70)
    ctx.curve_to(68, 70, 76, 90, 74, 120)
    ctx.close_path()
    fill_stroke(ctx, vertical(70, 120, [(0, c.darker(0.1)), (1, c.darker(0.6))]), ink, 1.8)
    _limb(ctx, 30, 82, 16, 98, 6, c.darker(0.3), ink)
    _limb(ctx, 70, 82, 84, 98, 6, c.darker(0.3), ink)
    ctx.arc(50, 58, 18, 0, 2 * math.pi)
    fill_stroke(ctx, _body_fill(look, 40, 76), ink, 2)
    for side in (-1, 1):
        ctx.move_to(50 + side * 10, 44)
        ctx.curve_to(50 + side * 20, 36, 50 + side * 22, 28, 50 + side * 18, 22)
        ctx.curve_to(50 + side * 16, 30, 50 + side * 10, 36, 50 + side * 4, 42)
        ctx.close_path()
        fill_stroke(ctx, vertical(22, 44, [(0, Colour(1, 0.95, 0.85)), (1, Colour(0.6, 0.55, 0.5))]), ink, 1.2)
    _fangs(ctx, look, 50, 66, 7)
    return [(43, 56), (57, 56)], 3.5


def _wall(ctx, kind, look, style):
    if kind == "fence":
        for i in range(5):
            x = 12 + i * 16
            ctx.move_to(x, 122)
            ctx.line_to(x, 56)
            ctx.line_to(x + 7, 46)
            ctx.line_to(x + 14, 56)
            ctx.line_to(x + 14, 122)
            ctx.close_path()
            fill_stroke(ctx, vertical(46, 122, [(0, Colour(0.72, 0.5, 0.3)), (1, Colour(0.42, 0.26, 0.14))]), look.ink,
                        1.5)
        for y in (70, 104):
            rounded_rect(ctx, 8, y, 84, 7, 2)
            fill_stroke(ctx, Colour(0.55, 0.36, 0.2), look.ink, 1.3)
        return
    stone = style.colour("grey")
    for row in range(5):
        y = 50 + row * 14
        off = 0 if row % 2 == 0 else 10
        for i in range(-1, 5):
            x = 10 + off + i * 20
            x0, x1 = max(10, x), min(90, x + 19)
            if x1 - x0 < 4:
                continue
            rounded_rect(ctx, x0, y, x1 - x0, 13, 2)
            fill_stroke(ctx, vertical(y, y + 13, [(0, stone.lighter(0.3)), (1, stone.darker(0.25))]), look.ink, 1.2)


class _Area:
    """The size a creature is drawn at, where a picture's own size is not it."""

    def __init__(self, w, h):
        self.size = (w, h)


def creature_ball(ctx, pic, style, look):
    """A monster's ball, as a card's: its element's ball with the creature's body in the window."""
    w, h = pic.size
    s = min(w, h)
    r = s / 2 * 0.9
    inner = r * 0.74
    ctx.save()
    ctx.translate((w - s) / 2, (h - s) / 2)
    ball_at(ctx, s / 2, s / 2, r, look.element)
    ctx.save()
    ctx.arc(s / 2, s / 2, inner, 0, 2 * math.pi)
    ctx.clip()
    ctx.arc(s / 2, s / 2, inner, 0, 2 * math.pi)
    fill_stroke(ctx, look.element.mix(style.colour("navy"), 0.55))
    d = inner * 2.3  # the creature's 100-wide grid; its body (about y 95 of 140) in the middle
    ctx.translate(s / 2 - d * 0.5, s / 2 - d * 0.92)
    creature(ctx, _Area(d, d * 1.4), style, look)
    ctx.restore()
    ctx.arc(s / 2, s / 2, inner, 0, 2 * math.pi)
    style.colour("gold").use(ctx)
    ctx.set_line_width(max(0.8, s * 0.03))
    ctx.stroke()
    _ellipse(ctx, s / 2 - r * 0.3, s / 2 - r * 0.55, r * 0.4, r * 0.2)
    fill_stroke(ctx, WHITE.alpha(0.45))
    ctx.restore()


def creature(ctx, pic, style, look):
    w, h = pic.size
    boss = look.table == "boss" or look.type >= 3
    kind = _creature_kind(look)
    ctx.save()
    ctx.scale(w / 100, h / 140)
    if kind in ("wall", "fence"):
        _wall(ctx, kind, look, style)
        ctx.restore()
        return
    if boss:
        # A boss fills its picture: larger, in a dark aura, crowned.
        ctx.arc(50, 78, 50, 0, 2 * math.pi)
        fill_stroke(ctx, radial(50, 78, 0, 50, [(0, look.element.alpha(0.5)), (1, look.element.alpha(0))]))
        ctx.translate(50, 124)
        ctx.scale(1.12, 1.12)
        ctx.translate(-50, -124)
    _ellipse(ctx, 50, 124, 34, 6)
    fill_stroke(ctx, BLACK.alpha(0.3))
    eyes, r = _creature_shape(ctx, kind, look)
    # Spots from the row's own scattering tell creatures of one shape apart.
    rng = _rng("spots", look.code)
    if kind not in ("skull", "sprite"):
        for _ in range(rng.randrange(0, 4)):
            ctx.arc(rng.uniform(36, 64), rng.uniform(86, 108), rng.uniform(1.5, 3.2), 0, 2 * math.pi)
            fill_stroke(ctx, look.element.darker(0.35).alpha(0.7))
    _eyes(ctx, look, eyes, r, boss)
    if boss:
        top = min(y for _, y in eyes) - r * 4 - 12
        _crown(ctx, 50, top + 10, 12, style.colour("gold"), look.ink)
    ctx.restore()


# --- goods: items, equipment, gems, card pieces, on a 100 x 100 grid ----------------------------

EQUIP_KINDS = {1: "sword", 2: "gauntlet", 3: "ring", 4: "armour", 5: "pendant", 6: "boots"}
ITEM_KINDS = {1: "potion", 2: "crystal", 3: "ticket", 4: "scroll", 5: "chest", 6: "coins"}
GEM_COLOURS = {1: "red", 2: "green", 3: "blue", 4: "gold", 5: "quality4"}
METALS = {1: Colour(0.7, 0.72, 0.76), 2: Colour(0.62, 0.76, 0.92), 3: Colour(1, 0.82, 0.4)}


def _goods_kind(table, row):
    name = row.get("name", "")
    if table == "equipment":
        return EQUIP_KINDS.get(_number(row, "type"), "sword")
    if table == "stone":
        return "gem"
    if table == "piece":
        return "piece"
    if "钥匙" in name:
        return "key"
    if "礼包" in name:
        return "gift"
    return ITEM_KINDS.get(_number(row, "type"), "chest")


def _goods_tile(ctx, style, quality):
    q = style.colour(f"quality{min(6, max(1, quality))}")
    navy = style.colour("navy")
    rounded_rect(ctx, 4, 4, 92, 92, 14)
    fill_stroke(ctx, vertical(4, 96, [(0, q.mix(navy, 0.55).lighter(0.1)), (1, q.mix(navy, 0.8))]))
    ctx.arc(50, 46, 38, 0, 2 * math.pi)
    fill_stroke(ctx, radial(50, 46, 0, 38, [(0, q.alpha(0.45)), (1, q.alpha(0))]))
    rounded_rect(ctx, 4, 4, 92, 92, 14)
    ctx.set_source(vertical(4, 96, [(0, q.lighter(0.45)), (1, q.darker(0.3))]))
    ctx.set_line_width(5)
    ctx.stroke()
    rounded_rect(ctx, 1.5, 1.5, 97, 97, 16)
    style.colour("ink").use(ctx)
    ctx.set_line_width(1.5)
    ctx.stroke()


def _metal(c, y0, y1):
    return vertical(y0, y1, [(0, WHITE), (0.4, c.lighter(0.2)), (1, c.darker(0.35))])


def _draw_goods(ctx, kind, style, row, ink):
    gold = style.colour("gold")
    tone = _number(row, "tone", 1)
    metal = METALS.get(tone, METALS[1])
    if kind == "sword":
        ctx.save()
        ctx.translate(50, 50)
        ctx.rotate(math.pi / 4)
        ctx.move_to(-5, -40)
        ctx.line_to(0, -46)
        ctx.line_to(5, -40)
        ctx.line_to(5, 14)
        ctx.line_to(-5, 14)
        ctx.close_path()
        fill_stroke(ctx, _metal(metal, -46, 14), ink, 2)
        ctx.move_to(0, -40)
        ctx.line_to(0, 12)
        WHITE.alpha(0.6).use(ctx)
        ctx.set_line_width(1.2)
        ctx.stroke()
        rounded_rect(ctx, -16, 14, 32, 7, 3)
        fill_stroke(ctx, vertical(14, 21, [(0, gold.lighter(0.4)), (1, gold.darker(0.2))]), ink, 1.8)
        rounded_rect(ctx, -3.5, 21, 7, 18, 2)
        fill_stroke(ctx, Colour(0.45, 0.28, 0.16), ink, 1.6)
        ctx.arc(0, 42, 5, 0, 2 * math.pi)
        fill_stroke(ctx, gold, ink, 1.6)
        ctx.restore()
    elif kind == "gauntlet":
        rounded_rect(ctx, 28, 26, 44, 44, 14)
        fill_stroke(ctx, _metal(metal, 26, 70), ink, 2)
        for i in range(4):
            rounded_rect(ctx, 30 + i * 10, 20, 9, 16, 4)
            fill_stroke(ctx, _metal(metal, 20, 36), ink, 1.6)
        rounded_rect(ctx, 32, 66, 36, 18, 4)
        fill_stroke(ctx, vertical(66, 84, [(0, gold.lighter(0.3)), (1, gold.darker(0.3))]), ink, 1.8)
    elif kind == "ring":
        ctx.arc(50, 58, 24, 0, 2 * math.pi)
        ctx.arc_negative(50, 58, 16, 2 * math.pi, 0)
        fill_stroke(ctx, _metal(metal, 34, 82), ink, 2)
        ctx.move_to(38, 34)
        ctx.line_to(62, 34)
        ctx.line_to(56, 24)
        ctx.line_to(44, 24)
        ctx.close_path()
        fill_stroke(ctx, gold, ink, 1.6)
        _gem(ctx, 50, 22, 12, style.colour("red" if tone == 1 else "blue"), ink)
    elif kind == "armour":
        ctx.move_to(26, 26)
        ctx.line_to(40, 20)
        ctx.curve_to(44, 30, 56, 30, 60, 20)
        ctx.line_to(74, 26)
        ctx.line_to(80, 46)
        ctx.line_to(70, 50)
        ctx.line_to(68, 82)
        ctx.line_to(32, 82)
        ctx.line_to(30, 50)
        ctx.line_to(20, 46)
        ctx.close_path()
        fill_stroke(ctx, _metal(metal, 20, 82), ink, 2)
        ctx.move_to(50, 34)
        ctx.line_to(50, 80)
        ctx.move_to(34, 60)
        ctx.line_to(66, 60)
        metal.darker(0.45).use(ctx)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.arc(50, 46, 6, 0, 2 * math.pi)
        fill_stroke(ctx, gold, ink, 1.4)
    elif kind == "pendant":
        ctx.move_to(30, 16)
        ctx.curve_to(30, 40, 70, 40, 70, 16)
        gold.use(ctx)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.arc(50, 58, 22, 0, 2 * math.pi)
        fill_stroke(ctx, vertical(36, 80, [(0, Colour(0.7, 1, 0.8)), (1, Colour(0.15, 0.55, 0.35))]), ink, 2)
        ctx.arc(50, 58, 8, 0, 2 * math.pi)
        fill_stroke(ctx, Colour(0.1, 0.35, 0.22).alpha(0.8))
        rounded_rect(ctx, 44, 30, 12, 8, 3)
        fill_stroke(ctx, gold, ink, 1.4)
    elif kind == "boots":
        for dx in (-14, 14):
            ctx.move_to(36 + dx, 20)
            ctx.line_to(54 + dx, 20)
            ctx.line_to(54 + dx, 62)
            ctx.line_to(66 + dx, 66)
            ctx.line_to(66 + dx, 80)
            ctx.line_to(34 + dx, 80)
            ctx.close_path()
            fill_stroke(ctx, vertical(20, 80, [(0, Colour(0.62, 0.42, 0.26)), (1, Colour(0.36, 0.22, 0.12))]), ink, 2)
            rounded_rect(ctx, 34 + dx, 20, 20, 8, 2)
            fill_stroke(ctx, _metal(metal, 20, 28), ink, 1.4)
    elif kind == "potion":
        ctx.move_to(42, 18)
        ctx.line_to(58, 18)
        ctx.line_to(58, 36)
        ctx.curve_to(80, 44, 80, 84, 50, 86)
        ctx.curve_to(20, 84, 20, 44, 42, 36)
        ctx.close_path()
        fill_stroke(ctx, WHITE.alpha(0.35), ink, 2)
        ctx.move_to(25, 58)
        ctx.curve_to(25, 82, 75, 82, 75, 58)
        ctx.close_path()
        green = style.colour("green")
        fill_stroke(ctx, vertical(56, 84, [(0, green.lighter(0.3)), (1, green.darker(0.3))]))
        rounded_rect(ctx, 40, 12, 20, 9, 3)
        fill_stroke(ctx, Colour(0.6, 0.4, 0.24), ink, 1.6)
        _ellipse(ctx, 38, 50, 4, 8)
        fill_stroke(ctx, WHITE.alpha(0.6))
    elif kind == "crystal":
        quality = _number(row, "quality", 2)
        c = style.colour("quality4" if quality >= 4 else "blue")
        for x, y, s in ((36, 60, 0.7), (64, 62, 0.6), (50, 50, 1.0)):
            ctx.move_to(x, y - 34 * s)
            ctx.line_to(x + 14 * s, y - 10 * s)
            ctx.line_to(x + 10 * s, y + 28 * s)
            ctx.line_to(x - 10 * s, y + 28 * s)
            ctx.line_to(x - 14 * s, y - 10 * s)
            ctx.close_path()
            fill_stroke(ctx, vertical(y - 34 * s, y + 28 * s, [(0, c.lighter(0.6)), (1, c.darker(0.3))]), ink, 1.8)
            ctx.move_to(x, y - 34 * s)
            ctx.line_to(x, y + 28 * s)
            WHITE.alpha(0.45).use(ctx)
            ctx.set_line_width(1.2)
            ctx.stroke()
    elif kind == "ticket":
        rounded_rect(ctx, 16, 30, 68, 40, 6)
        fill_stroke(ctx, vertical(30, 70, [(0, gold.lighter(0.5)), (1, gold.darker(0.2))]), ink, 2)
        for y in (38, 62):
            ctx.move_to(24, y)
            ctx.line_to(76, y)
        style.colour("red").use(ctx)
        ctx.set_line_width(2)
        ctx.stroke()
        caption(ctx, style.fonts, row.get("name", "令")[-1:] or "令", 50, 50, 18, style.colour("red"), WHITE, 1.5)
    elif kind == "scroll":
        rounded_rect(ctx, 24, 22, 52, 56, 3)
        fill_stroke(ctx, vertical(22, 78, [(0, style.colour("cream")), (1, style.colour("cream").darker(0.2))]), ink,
                    2)
        for y in (22, 78):
            rounded_rect(ctx, 18, y - 5, 64, 10, 5)
            fill_stroke(ctx, Colour(0.6, 0.4, 0.24), ink, 1.6)
        for y in (36, 46, 56, 66):
            ctx.move_to(32, y)
            ctx.line_to(68, y)
        style.colour("blue").alpha(0.7).use(ctx)
        ctx.set_line_width(1.5)
        ctx.stroke()
    elif kind == "key":
        ctx.arc(32, 40, 14, 0, 2 * math.pi)
        ctx.arc_negative(32, 40, 6, 2 * math.pi, 0)
        fill_stroke(ctx, vertical(26, 54, [(0, gold.lighter(0.5)), (1, gold.darker(0.3))]), ink, 2)
        ctx.move_to(44, 36)
        ctx.line_to(84, 36)
        ctx.line_to(84, 44)
        ctx.line_to(78, 44)
        ctx.line_to(78, 54)
        ctx.line_to(70, 54)
        ctx.line_to(70, 44)
        ctx.line_to(44, 44)
        ctx.close_path()
        fill_stroke(ctx, vertical(36, 54, [(0, gold.lighter(0.5)), (1, gold.darker(0.3))]), ink, 2)
    elif kind == "gift":
        c = style.colour("red")
        rounded_rect(ctx, 20, 42, 60, 42, 4)
        fill_stroke(ctx, vertical(42, 84, [(0, c.lighter(0.3)), (1, c.darker(0.3))]), ink, 2)
        rounded_rect(ctx, 16, 32, 68, 14, 4)
        fill_stroke(ctx, vertical(32, 46, [(0, c.lighter(0.5)), (1, c)]), ink, 2)
        rounded_rect(ctx, 45, 32, 10, 52, 1)
        fill_stroke(ctx, gold, ink, 1.4)
        for side in (-1, 1):
            ctx.move_to(50, 32)
            ctx.curve_to(50 + side * 6, 14, 50 + side * 24, 16, 50 + side * 16, 30)
            ctx.close_path()
            fill_stroke(ctx, gold, ink, 1.6)
    elif kind == "coins":
        ctx.move_to(30, 40)
        ctx.curve_to(14, 60, 18, 86, 50, 86)
        ctx.curve_to(82, 86, 86, 60, 70, 40)
        ctx.close_path()
        fill_stroke(ctx, vertical(40, 86, [(0, Colour(0.78, 0.56, 0.34)), (1, Colour(0.48, 0.3, 0.16))]), ink, 2)
        rounded_rect(ctx, 34, 30, 32, 12, 5)
        fill_stroke(ctx, Colour(0.6, 0.4, 0.24), ink, 1.6)
        for x, y in ((30, 26), (50, 18), (68, 28)):
            ctx.arc(x, y, 9, 0, 2 * math.pi)
            fill_stroke(ctx, vertical(y - 9, y + 9, [(0, gold.lighter(0.5)), (1, gold.darker(0.3))]), ink, 1.6)
        caption(ctx, style.fonts, "金", 50, 64, 20, gold, ink, 1.5)
    elif kind == "gem":
        c = style.colour(GEM_COLOURS.get(_number(row, "type"), "red"))
        _gem(ctx, 50, 50, 36, c, ink)
    else:  # chest, in the metal its name gives
        name = row.get("name", "")
        c = Colour(0.8, 0.5, 0.3) if "铜" in name else METALS[1] if "银" in name else style.colour("amber")
        chest(ctx, c, style)


def _gem(ctx, cx, cy, r, c, ink):
    top, mid, bottom = cy - r * 0.75, cy - r * 0.25, cy + r
    ctx.move_to(cx - r * 0.55, top)
    ctx.line_to(cx + r * 0.55, top)
    ctx.line_to(cx + r, mid)
    ctx.line_to(cx, bottom)
    ctx.line_to(cx - r, mid)
    ctx.close_path()
    fill_stroke(ctx, vertical(top, bottom, [(0, c.lighter(0.6)), (1, c.darker(0.35))]), ink, max(1, r * 0.07))
    ctx.move_to(cx - r, mid)
    ctx.line_to(cx + r, mid)
    ctx.move_to(cx - r * 0.35, mid)
    ctx.line_to(cx, bottom)
    ctx.line_to(cx + r * 0.35, mid)
    WHITE.alpha(0.5).use(ctx)
    ctx.set_line_width(max(0.6, r * 0.04))
    ctx.stroke()


def _piece_path(ctx):
    """A jigsaw piece: a square with a knob on top and on the right."""
    ctx.move_to(18, 26)
    ctx.line_to(40, 26)
    ctx.curve_to(34, 12, 66, 12, 60, 26)
    ctx.line_to(80, 26)
    ctx.line_to(80, 44)
    ctx.curve_to(94, 38, 94, 68, 80, 62)
    ctx.line_to(80, 84)
    ctx.line_to(18, 84)
    ctx.close_path()


def goods(ctx, pic, style):
    table, row = pic.row
    w, h = pic.size
    ink = style.colour("ink")
    kind = _goods_kind(table, row)
    quality = _number(row, "quality") or _number(row, "tone") or _number(row, "star") or 2
    if table == "equipment":
        quality = 1 + _number(row, "tone", 1)
    s = min(w, h)
    ctx.save()
    ctx.translate((w - s) / 2, (h - s) / 2)
    ctx.scale(s / 100, s / 100)
    _goods_tile(ctx, style, quality)
    if kind == "piece":
        card = pic.card_row
        look = Look(style, "card", card) if card else None
        ctx.save()
        _piece_path(ctx)
        ctx.clip()
        if look:
            _backdrop(ctx, look, style, 10, 10, 90, 80, 0)
            ctx.translate(12, 20)
            _bust(ctx, look, 70)
        ctx.restore()
        _piece_path(ctx)
        style.colour("gold").use(ctx)
        ctx.set_line_width(3)
        ctx.stroke()
    else:
        _draw_goods(ctx, kind, style, row, ink)
    ctx.restore()


KINDS = {"face": face, "goods": goods}
