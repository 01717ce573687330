"""Reads and checks the picture manifest (docs/pictures.md describes it).

Every mistake is a ManifestError naming the entry and the field, so a typo fails the build with a
message that says where to look.
"""

import copy
import json
import math
import os
import posixpath

import kinds_scenery
from paint import Colour

GLYPHS = ("spinner", "flag", "item", "head", "card", "ball", "coin", "gem", "close", "check")
DECOR = ("rays", "bubbles", "hills", "balls", "glow", "tiles", "land")
PATTERNS = ("tiles", "stones", "waves", "grass", "stars", "planks", "cracks")

# Kind -> field -> (type, required). Types: colour (a palette name), colours (a list of them),
# text, number, int, bool, radius and stroke (names from the manifest's tables), rects (a list of
# [x, y, w, h]), decor (a list of DECOR names), frames (a sheet's pictures), or a tuple of choices.
KINDS = {
    "background": {"colors": ("colours", True), "decor": ("decor", False)},
    "logo": {"caption": ("text", True), "subtitle": ("text", False), "color": ("colour", True),
             "ribbon": ("colour", False)},
    "panel": {"color": ("colour", True), "border": ("colour", False), "opacity": ("number", False),
              "radius": ("radius", False), "wells": ("rects", False), "title": ("text", False)},
    "button": {"color": ("colour", True), "caption": ("text", False), "captionSize": ("number", False),
               "state": (("normal", "pressed", "disabled"), False), "radius": ("radius", False)},
    "tab": {"color": ("colour", True), "caption": ("text", False), "captionSize": ("number", False),
            "state": (("normal", "selected", "disabled"), False), "radius": ("radius", False)},
    "frame": {"color": ("colour", True), "gems": ("int", False), "shape": (("round",), False),
              "points": ("int", False)},
    "ball": {"color": ("colour", True)},
    "badge": {"color": ("colour", True), "caption": ("text", False)},
    "star": {"color": ("colour", True), "empty": ("bool", False)},
    "bar": {"color": ("colour", True), "part": (("track", "fill"), True)},
    "icon": {"glyph": (GLYPHS, True), "color": ("colour", True), "tile": ("colour", False),
             "radius": ("radius", False)},
    "strip": {"colors": ("colours", True), "edge": (("left", "right", "top", "bottom"), False)},
    "digits": {"chars": ("text", True), "color": ("colour", True)},
    "sheet": {"frames": ("frames", True)},
    "map": {"colors": ("colours", True), "wall": ("colour", False), "pattern": (PATTERNS, False)},
    "burst": {"color": ("colour", True), "style": (("star", "ring", "glow", "target", "slash"), False),
              "points": ("int", False), "caption": ("text", False)},
    "arrow": {"color": ("colour", True), "style": (("wide", "lance", "trail"), False)},
    "banner": {"color": ("colour", True), "caption": ("text", False),
               "style": (("band", "stripes", "word"), False)},
    # Pictures drawn from a row of the game's data (faces, creatures, goods): one `row:` field names
    # the row by its ID.
    "face": {"card": ("row:card", False), "monster": ("row:monster", False), "boss": ("row:boss", False),
             "view": (("pic", "card", "head", "portrait", "ball"), False),
             # a card the tables lack (a tutorial speaker): its fields given here
             "code": ("int", False), "name": ("text", False), "element": ("int", False), "star": ("int", False)},
    # A chapter's landmark on the world map: the chapter picks the scene and the tile's colour.
    "landmark": {"chapter": ("int", True), "scene": (kinds_scenery.SCENES, False), "tile": ("colour", False)},
    "goods": {"item": ("row:item", False), "equipment": ("row:equipment", False), "stone": ("row:stone", False),
              "piece": ("row:piece", False)},
}
# The palette names pictures drawn from data choose among.
DATA_COLOURS = ("ink", "cream", "grey", "slate", "gold", "amber", "red", "green", "blue", "navy", "dusk",
                *(f"quality{i}" for i in range(1, 7)), *(f"element{i}" for i in range(1, 6)))
# The data tables rows come from (tab-separated, a header line, the ID first), in the manifest's
# `data` folder.
TABLES = {"card": "config_card.dat", "monster": "config_monster.dat", "boss": "config_boss.dat",
          "item": "config_item.dat", "equipment": "config_equipment.dat", "stone": "config_stone.dat",
          "piece": "config_card_piece.dat"}
COMMON = {"kind", "size", "like", "note"}


class ManifestError(Exception):
    pass


class Picture:
    """One entry, its `like` chain resolved: name, kind, size in design units and fields."""

    def __init__(self, name, kind, size, fields, frames=None, row=None):
        self.name, self.kind, self.size, self.fields = name, kind, size, fields
        self.frames = frames or []  # a sheet's pictures, each a Picture
        self.row = row  # (table, {column: text}) of a picture drawn from data
        self.card_row = None  # the card of a card piece

    def get(self, key, default=None):
        return self.fields.get(key, default)


class Manifest:
    def __init__(self, data, where, data_dir=None):
        self.where = where
        top = set(data) - {"density", "font", "palette", "radius", "stroke", "substitutes", "pictures", "note", "data"}
        if top:
            raise ManifestError(f"{where}: unknown field {sorted(top)[0]}")
        self.density = data.get("density", 1)
        if not isinstance(self.density, (int, float)) or not 0 < self.density <= 16:
            raise ManifestError(f"{where}: density: expected a number above 0 and at most 16")
        self.font = data.get("font", "WenQuanYi Micro Hei")
        self.palette = {}
        for key, text in data.get("palette", {}).items():
            try:
                self.palette[key] = Colour.hex(text)
            except (ValueError, AttributeError) as e:
                raise ManifestError(f"{where}: palette.{key}: {e}") from None
        self.radius = self._table(data, "radius")
        self.stroke = self._table(data, "stroke")
        self.data_dir = data_dir
        self.tables = {}  # table -> rows by ID, read when an entry first needs one
        raw = data.get("pictures")
        if not isinstance(raw, dict) or not raw:
            raise ManifestError(f"{where}: pictures: expected an object of pictures by name")
        self.pictures = [self._resolve(name, raw) for name in raw]
        self.substitutes = data.get("substitutes", {})
        names = self.names()
        for folder, picture in self.substitutes.items():
            if picture not in names:
                raise ManifestError(f"{where}: substitutes.\"{folder}\": {picture} is not a picture of the manifest")

    def names(self):
        """The picture files the set holds (a sheet's frames are not files)."""
        return {p.name for p in self.pictures}

    def colour(self, name):
        return self.palette[name]

    def _table(self, data, key):
        table = data.get(key, {})
        if not isinstance(table, dict) or not all(isinstance(v, (int, float)) and v >= 0 for v in table.values()):
            raise ManifestError(f"{self.where}: {key}: expected names with numbers of design units")
        return table

    def _resolve(self, name, raw, sheet=None):
        where = f"{self.where}: pictures.\"{name}\"" if sheet is None else \
            f"{self.where}: pictures.\"{sheet}\".frames.\"{name}\""
        _check_name(name, where)
        fields = self._merged(name, raw, [], where)
        kind = fields.get("kind")
        if kind not in KINDS:
            raise ManifestError(f"{where}: kind: expected one of {', '.join(KINDS)}")
        schema = KINDS[kind]
        for key in fields:
            if key not in COMMON and key not in schema:
                raise ManifestError(f"{where}: {key}: not a field of a {kind}")
        for key, (kind_of, required) in schema.items():
            if key not in fields:
                if required:
                    raise ManifestError(f"{where}: {key}: required for a {kind}")
                continue
            self._check_field(where, key, fields[key], kind_of)
        named = [(t[4:], fields[k]) for k, (t, _) in schema.items() if isinstance(t, str) and t.startswith("row:")
                and k in fields]
        row = linked = None
        if kind == "face" and not named and "code" in fields:
            named = [("card", None)]
        elif kind == "face" and "code" in fields:
            raise ManifestError(f"{where}: code: only for a card the tables lack, without card, monster or boss")
        if any(isinstance(t, str) and t.startswith("row:") for t, _ in schema.values()):
            if len(named) != 1:
                names = [k for k, (t, _) in schema.items() if isinstance(t, str) and t.startswith("row:")]
                names += ["code"] if kind == "face" else []
                raise ManifestError(f"{where}: expected one of {', '.join(names)}")
            for colour in DATA_COLOURS:
                if colour not in self.palette:
                    raise ManifestError(f"{where}: palette: no {colour}, which pictures drawn from data use")
            table, key = named[0]
            found = self.rows(table, where).get(str(key)) if key is not None else {
                "ID": str(fields["code"]), "name": fields.get("name", ""),
                "attackNature": str(fields.get("element", 0)), "star": str(fields.get("star", 1))}
            if found is None:
                raise ManifestError(f"{where}: {table}: {key} is not a row of {TABLES[table]}")
            if table == "boss" and "element" in fields:  # the boss table has no element of its own
                found = dict(found, attackNature=str(fields["element"]))
            row = (table, found)
            if table == "piece":  # a piece shows its card
                linked = self.rows("card", where).get(found.get("cardCode", ""))
        if kind == "landmark":
            tile = () if "tile" in fields else (kinds_scenery.tile_of(fields["chapter"]),)
            for colour in (*kinds_scenery.COLOURS, *tile):
                if colour not in self.palette:
                    raise ManifestError(f"{where}: palette: no {colour}, which a landmark uses")
        if kind == "sheet":
            if sheet is not None:
                raise ManifestError(f"{where}: a sheet cannot hold a sheet")
            frames = fields["frames"]
            pics = [self._resolve(f, frames, sheet=name) for f in frames]
            return Picture(name, kind, None, fields, pics)
        size = fields.get("size")
        if not (isinstance(size, list) and len(size) == 2 and all(_positive(v) for v in size)):
            raise ManifestError(f"{where}: size: expected [width, height] in design units above 0")
        if kind == "digits" and (not fields["chars"] or size[0] % len(fields["chars"]) != 0):
            raise ManifestError(f"{where}: size: the width must hold {len(fields['chars'])} glyphs of one width")
        pic = Picture(name, kind, (size[0], size[1]), fields, row=row)
        pic.card_row = linked
        return pic

    def rows(self, table, where):
        """The rows of a data table by ID (text)."""
        if table not in self.tables:
            if self.data_dir is None:
                raise ManifestError(f"{where}: {table}: the manifest names no data folder")
            path = os.path.join(self.data_dir, TABLES[table])
            try:
                with open(path, encoding="utf-8") as f:
                    lines = [line.rstrip("\r\n") for line in f if line.strip()]
            except OSError as e:
                raise ManifestError(f"{where}: {table}: {e}") from None
            head = lines[0].split("\t") if lines else []
            self.tables[table] = {}
            for line in lines[1:]:
                cells = line.split("\t")
                self.tables[table][cells[0]] = dict(zip(head, cells))
        return self.tables[table]

    def _merged(self, name, raw, chain, where):
        """The entry's fields over those of the picture it is `like`, recursively."""
        entry = raw.get(name)
        if not isinstance(entry, dict):
            raise ManifestError(f"{where}: expected an object")
        if "like" not in entry:
            return copy.deepcopy(entry)
        base = entry["like"]
        if base == name or base in chain:
            raise ManifestError(f"{where}: like: {base} leads back to itself")
        if base not in raw:
            raise ManifestError(f"{where}: like: {base} is not a picture of the manifest")
        merged = self._merged(base, raw, chain + [name], where)
        merged.update({k: copy.deepcopy(v) for k, v in entry.items() if k != "like"})
        return merged

    def _check_field(self, where, key, value, kind_of):
        bad = None
        if isinstance(kind_of, tuple):
            if value not in kind_of:
                bad = f"expected one of {', '.join(kind_of)}"
        elif kind_of == "colour":
            if value not in self.palette:
                bad = f"{value!r} is not in the palette"
        elif kind_of == "colours":
            if not isinstance(value, list) or not value or any(v not in self.palette for v in value):
                bad = "expected a list of palette names"
        elif kind_of == "text":
            if not isinstance(value, str):
                bad = "expected text"
        elif kind_of == "number":
            if not _positive(value) and value != 0:
                bad = "expected a number"
        elif kind_of == "int":
            if not isinstance(value, int) or isinstance(value, bool) or value < 0:
                bad = "expected a whole number"
        elif kind_of == "bool":
            if not isinstance(value, bool):
                bad = "expected true or false"
        elif kind_of in ("radius", "stroke"):
            if value not in getattr(self, kind_of):
                bad = f"{value!r} is not in the {kind_of} table"
        elif kind_of == "rects":
            if not isinstance(value, list) or not all(
                    isinstance(r, list) and len(r) == 4 and all(isinstance(v, (int, float)) for v in r)
                    for r in value):
                bad = "expected a list of [x, y, width, height]"
        elif kind_of == "decor":
            if not isinstance(value, list) or any(v not in DECOR for v in value):
                bad = f"expected a list of {', '.join(DECOR)}"
        elif kind_of.startswith("row:"):
            if not isinstance(value, int) or isinstance(value, bool) or value < 0:
                bad = "expected the row's ID, a whole number"
        elif kind_of == "frames":
            if not isinstance(value, dict) or not value:
                bad = "expected an object of pictures by frame name"
        if bad:
            raise ManifestError(f"{where}: {key}: {bad}")


def _positive(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v) and v > 0


def _check_name(name, where):
    norm = posixpath.normpath(name)
    if (not name.endswith(".png") or name.startswith("/") or norm != name or norm.startswith("..")
            or "\\" in name):
        raise ManifestError(f"{where}: expected a relative path ending in .png, '/' separated")


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        raise ManifestError(f"{path}: {e}") from None
    if not isinstance(data, dict):
        raise ManifestError(f"{path}: expected an object")
    folder = data.get("data")
    if folder is not None and not isinstance(folder, str):
        raise ManifestError(f"{path}: data: expected a folder relative to the manifest")
    data_dir = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(path)), folder)) if folder else None
    return Manifest(data, path, data_dir)
