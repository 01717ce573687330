"""The picture generator: manifest mistakes are refused naming the entry and field; every kind draws
at its size and density; sheets hold their frames; a second run removes what the first wrote and
the manifest no longer names, and draws the same bytes."""

import json
import os
import re
import struct
import sys
import tempfile
import unittest

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "picgen"))

import manifest as manifest_mod  # noqa: E402
import picgen  # noqa: E402

BASE = {
    "density": 2,
    "palette": {"ink": "#2b1b0e", "cream": "#fff4d6", "grey": "#9aa1ad", "gold": "#f2c14e", "red": "#e2473b",
                "blue": "#3d8bea", "navy": "#1a2446", "element1": "#ff2121", "element2": "#1290ff",
                "element3": "#0fff44", "element4": "#ffff00", "element5": "#bc26ff"},
    "radius": {"small": 4, "medium": 8, "large": 14, "round": 999},
    "stroke": {"thin": 1, "normal": 1.5, "thick": 2.5},
}

# One picture of every kind (and every button and tab state).
EVERY_KIND = {
    "bg/sky.png": {"kind": "background", "size": [32, 48], "colors": ["navy", "blue"],
                   "decor": ["glow", "rays", "bubbles", "balls", "hills", "tiles"]},
    "ui/logo.png": {"kind": "logo", "size": [120, 60], "caption": "标题", "subtitle": "副标题", "color": "gold"},
    "ui/panel.png": {"kind": "panel", "size": [100, 90], "color": "navy", "wells": [[5, 5, 50, 12]], "title": "标题"},
    "ui/ok.png": {"kind": "button", "size": [60, 24], "color": "blue", "caption": "确定"},
    "ui/ok_pressed.png": {"like": "ui/ok.png", "state": "pressed"},
    "ui/ok_disabled.png": {"like": "ui/ok.png", "state": "disabled"},
    "ui/tab.png": {"kind": "tab", "size": [50, 20], "color": "red", "caption": "背包"},
    "ui/tab_on.png": {"like": "ui/tab.png", "state": "selected"},
    "card/frame.png": {"kind": "frame", "size": [33, 33], "color": "gold", "gems": 3},
    "ball/fire.png": {"kind": "ball", "size": [20, 20], "color": "element1"},
    "ui/fire.png": {"kind": "badge", "size": [20, 20], "color": "element1", "caption": "火"},
    "ui/star.png": {"kind": "star", "size": [15, 15], "color": "gold"},
    "ui/star_empty.png": {"like": "ui/star.png", "empty": True},
    "ui/bar.png": {"kind": "bar", "size": [80, 8], "color": "red", "part": "fill"},
    "ui/bar_track.png": {"like": "ui/bar.png", "part": "track"},
    "ui/strip.png": {"kind": "strip", "size": [12, 40], "colors": ["navy", "blue"], "edge": "right"},
    "number/digits.png": {"kind": "digits", "size": [50, 7], "chars": "01234", "color": "gold"},
}
EVERY_KIND.update({f"fightmap/{p}.png": {"kind": "map", "size": [64, 96], "colors": ["blue", "navy"], "pattern": p,
                                         "wall": "gold"} for p in manifest_mod.PATTERNS})
EVERY_KIND.update({f"effect/{s}.png": {"kind": "burst", "size": [24, 20], "color": "red", "style": s, "caption": "怒"}
                   for s in ("star", "ring", "glow", "target", "slash")})
EVERY_KIND.update({f"effect/arrow_{s}.png": {"kind": "arrow", "size": [60, 30], "color": "gold", "style": s}
                   for s in ("wide", "lance", "trail")})
EVERY_KIND.update({f"effect/banner_{s}.png": {"kind": "banner", "size": [100, 30], "color": "blue", "style": s,
                                              "caption": "你的回合"} for s in ("band", "stripes", "word")})
EVERY_KIND["effect/few_points.png"] = {"kind": "burst", "size": [10, 10], "color": "gold", "points": 0}
EVERY_KIND.update({f"ui/icon_{g}.png": {"kind": "icon", "size": [17, 13], "glyph": g, "color": "grey", "tile": "navy"}
                   for g in manifest_mod.GLYPHS})


def manifest(pictures, **extra):
    data = dict(BASE, pictures=pictures, **extra)
    return manifest_mod.Manifest(json.loads(json.dumps(data)), "m.json")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class ManifestErrors(unittest.TestCase):
    def test_mistakes_name_the_entry_and_the_field(self):
        ok = {"kind": "button", "size": [10, 10], "color": "blue"}
        cases = [
            ("colour not in the palette", {"a.png": dict(ok, color="bleu")}, 'pictures."a.png": color: \'bleu\''),
            ("unknown kind", {"a.png": {"kind": "sparkle", "size": [1, 1]}}, 'pictures."a.png": kind'),
            ("field of another kind", {"a.png": dict(ok, glyph="coin")}, "glyph: not a field of a button"),
            ("required field", {"a.png": {"kind": "button", "size": [1, 1]}}, "color: required"),
            ("bad size", {"a.png": dict(ok, size=[0, 3])}, 'pictures."a.png": size'),
            ("no size", {"a.png": {"kind": "button", "color": "blue"}}, "size"),
            ("bad state", {"a.png": dict(ok, state="hover")}, "state: expected one of"),
            ("radius not in the table", {"a.png": dict(ok, radius="huge")}, "radius: 'huge'"),
            ("like itself", {"a.png": {"like": "a.png"}}, "leads back to itself"),
            ("like in a circle", {"a.png": {"like": "b.png"}, "b.png": {"like": "a.png"}}, "leads back"),
            ("like nothing", {"a.png": {"like": "c.png"}}, "c.png is not a picture"),
            ("not a png", {"a.jpg": ok}, 'pictures."a.jpg": expected a relative path'),
            ("climbs out", {"../a.png": ok}, "expected a relative path"),
            ("absolute", {"/a.png": ok}, "expected a relative path"),
            ("digits of uneven width", {"d.png": {"kind": "digits", "size": [10, 5], "chars": "012",
                                                  "color": "gold"}}, "glyphs of one width"),
            ("sheet in a sheet", {"s.png": {"kind": "sheet", "frames": {"t.png": {"kind": "sheet", "frames": {
                "u.png": ok}}}}}, "cannot hold a sheet"),
            ("map pattern", {"m.png": {"kind": "map", "size": [32, 48], "colors": ["blue"], "pattern": "lava"}},
             "pattern: expected one of"),
            ("burst style", {"b.png": {"kind": "burst", "size": [9, 9], "color": "red", "style": "boom"}},
             "style: expected one of"),
            ("banner colour", {"b.png": {"kind": "banner", "size": [9, 9], "color": "pink"}}, "color: 'pink'"),
            ("bad frame", {"s.png": {"kind": "sheet", "frames": {"f.png": dict(ok, color="x")}}},
             'pictures."s.png".frames."f.png": color'),
        ]
        for name, pictures, message in cases:
            with self.subTest(name):
                with self.assertRaises(manifest_mod.ManifestError) as caught:
                    manifest(pictures)
                self.assertIn("m.json", str(caught.exception))
                self.assertIn(message, str(caught.exception))

    def test_substitute_must_be_a_picture_and_palette_must_be_colours(self):
        ok = {"a.png": {"kind": "button", "size": [10, 10], "color": "blue"}}
        with self.assertRaisesRegex(manifest_mod.ManifestError, 'substitutes."icons/": b.png'):
            manifest(ok, substitutes={"icons/": "b.png"})
        with self.assertRaisesRegex(manifest_mod.ManifestError, "palette.blue"):
            manifest_mod.Manifest(dict(BASE, palette={"blue": "blue"}, pictures=ok), "m.json")
        with self.assertRaisesRegex(manifest_mod.ManifestError, "density"):
            manifest(ok, density=0)

    def test_like_takes_the_fields_and_overrides_some(self):
        m = manifest({"a.png": {"kind": "button", "size": [10, 12], "color": "blue", "caption": "一"},
                      "b.png": {"like": "a.png", "state": "pressed"},
                      "c.png": {"like": "b.png", "caption": "二"}})
        c = {p.name: p for p in m.pictures}["c.png"]
        self.assertEqual((c.kind, c.size, c.get("state"), c.get("caption")), ("button", (10, 12), "pressed", "二"))


class Generate(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_every_kind_draws_at_its_size_and_density(self):
        index = picgen.generate(manifest(EVERY_KIND), self.out)
        self.assertEqual(index["density"], 2)
        for name, entry in index["pictures"].items():
            with self.subTest(name):
                w, h = entry["size"]
                self.assertEqual(png_size(os.path.join(self.out, name)), (round(w * 2), round(h * 2)))
        self.assertEqual(set(index["pictures"]), set(EVERY_KIND))
        with open(os.path.join(self.out, picgen.INDEX), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["pictures"]["ui/ok_pressed.png"]["size"], [60, 24])
        # The game's own index: the density and the substitutes alone.
        with open(os.path.join(self.out, picgen.GAME_INDEX), encoding="utf-8") as f:
            self.assertEqual(json.load(f), {"density": 2, "substitutes": index["substitutes"]})

    def test_maps_cover_the_screen_and_effects_fade_out_at_their_corners(self):
        picgen.generate(manifest(EVERY_KIND), self.out)

        def alpha(name, x, y):
            surface = cairo.ImageSurface.create_from_png(os.path.join(self.out, name))
            return surface.get_data()[y * surface.get_stride() + x * 4 + 3]

        for pattern in manifest_mod.PATTERNS:
            with self.subTest(pattern):
                for x, y in ((0, 0), (127, 191), (64, 96), (5, 180)):
                    self.assertEqual(alpha(f"fightmap/{pattern}.png", x, y), 255)
        for name in ("effect/star.png", "effect/ring.png", "effect/glow.png", "effect/banner_band.png"):
            with self.subTest(name):
                self.assertEqual(alpha(name, 0, 0), 0)

    def test_sheet_holds_its_frames_without_overlap(self):
        frames = {f"f{i}.png": {"kind": "star", "size": [10 + i, 8 + i % 3], "color": "gold"} for i in range(7)}
        index = picgen.generate(manifest({"ui/sheet.png": {"kind": "sheet", "frames": frames}}), self.out)
        with open(os.path.join(self.out, "ui", "sheet.json"), encoding="utf-8") as f:
            doc = json.load(f)
        self.assertEqual(doc["texture"], "sheet.png")
        self.assertEqual(sorted(doc["frames"]), sorted(frames))
        self.assertEqual(index["sheets"]["ui/sheet.json"], sorted(frames))
        sw, sh = index["pictures"]["ui/sheet.png"]["size"]
        self.assertEqual(png_size(os.path.join(self.out, "ui", "sheet.png")), (sw * 2, sh * 2))
        rects = [(r["x"], r["y"], r["w"], r["h"]) for r in doc["frames"].values()]
        for name, r in doc["frames"].items():
            self.assertEqual([r["w"], r["h"]], frames[name]["size"])
            self.assertLessEqual(r["x"] + r["w"], sw)
            self.assertLessEqual(r["y"] + r["h"], sh)
        for i, a in enumerate(rects):
            for b in rects[i + 1:]:
                apart = a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]
                self.assertTrue(apart, (a, b))

    def test_second_run_removes_what_is_gone_and_draws_the_same(self):
        first = {"a/one.png": EVERY_KIND["ui/ok.png"], "a/two.png": EVERY_KIND["bg/sky.png"],
                 "s.png": {"kind": "sheet", "frames": {"x.png": EVERY_KIND["ui/star.png"]}}}
        picgen.generate(manifest(first), self.out)
        with open(os.path.join(self.out, "a", "two.png"), "rb") as f:
            drawn = f.read()
        keep = os.path.join(self.out, "not_ours.txt")
        with open(keep, "w") as f:
            f.write("left alone")
        picgen.generate(manifest({"a/two.png": first["a/two.png"]}), self.out)
        self.assertFalse(os.path.exists(os.path.join(self.out, "a", "one.png")))
        self.assertFalse(os.path.exists(os.path.join(self.out, "s.png")))
        self.assertFalse(os.path.exists(os.path.join(self.out, "s.json")))
        self.assertTrue(os.path.exists(keep))
        with open(os.path.join(self.out, "a", "two.png"), "rb") as f:
            self.assertEqual(f.read(), drawn)

    def test_shipped_manifest_is_valid(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
        m = manifest_mod.load(os.path.join(root, "res", "pictures", "manifest.json"))
        self.assertGreater(len(m.pictures), 0)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
# A small data folder: two cards of one family and one of another, a monster, a boss monster, a
# wall, goods of every table.
TABLES = {
    "config_card.dat": "ID\tname\ticon\tpic\tmodel\tstar\tattackNature\n"
                       "4000101\t炎之剑士\thead_4000101\tcard_4000101\tball_40001\t3\t1\n"
                       "4000102\t炎之剑豪\thead_4000102\tcard_4000102\tball_40001\t5\t1\n"
                       "4000201\t潮汐法师\thead_4000201\tcard_4000201\tball_40002\t3\t2\n",
    "config_monster.dat": "ID\tname\tpic\ttype\tattackNature\n5000001\t小恶魔\tmonster_5000001\t1\t5\n"
                          "5000002\t骷髅王\tmonster_5000002\t5\t5\n5000003\t石墙\tmonster_5000003\t0\t0\n",
    "config_item.dat": "ID\tname\ticon\tquality\ttype\n1\t体力药水\ticon_1\t2\t1\n2\t宝箱钥匙\ticon_2\t3\t4\n",
    "config_equipment.dat": "ID\tname\ticon\ttone\ttype\n8101\t铁剑\tequip_8101\t1\t1\n",
    "config_stone.dat": "ID\tname\ticon\ttone\ttype\n7001\t1级红宝石\tstone_7001\t2\t1\n",
    "config_card_piece.dat": "ID\tcardCode\tname\ticon\n9001\t4000101\t炎之剑士碎片\tpiece_9001\n",
}
FACES = {
    "card/a1.png": {"kind": "face", "size": [50, 70], "card": 4000101, "view": "pic"},
    "card/a2.png": {"kind": "face", "size": [50, 70], "card": 4000102, "view": "pic"},
    "card/b1.png": {"kind": "face", "size": [50, 70], "card": 4000201, "view": "pic"},
    "card/a1_card.png": {"kind": "face", "size": [45, 63], "card": 4000101, "view": "card"},
    "head/a1.png": {"kind": "face", "size": [30, 30], "card": 4000101, "view": "head"},
    "head/a1_round.png": {"kind": "face", "size": [30, 30], "card": 4000101, "view": "portrait"},
    "ball/a1.png": {"kind": "face", "size": [30, 30], "card": 4000101, "view": "ball"},
    "ball/b1.png": {"kind": "face", "size": [30, 30], "card": 4000201, "view": "ball"},
    "card/speaker.png": {"kind": "face", "size": [50, 70], "code": 4000301, "name": "神秘人", "element": 5, "star": 4},
    "enemy/imp.png": {"kind": "face", "size": [50, 70], "monster": 5000001},
    "enemy/king.png": {"kind": "face", "size": [50, 70], "monster": 5000002},
    "enemy/wall.png": {"kind": "face", "size": [50, 70], "monster": 5000003},
    "goods/potion.png": {"kind": "goods", "size": [30, 30], "item": 1},
    "goods/key.png": {"kind": "goods", "size": [30, 30], "item": 2},
    "goods/sword.png": {"kind": "goods", "size": [30, 30], "equipment": 8101},
    "goods/gem.png": {"kind": "goods", "size": [30, 30], "stone": 7001},
    "goods/piece.png": {"kind": "goods", "size": [30, 30], "piece": 9001},
}


def rows(table):
    with open(os.path.join(ROOT, "res", "data", table), encoding="utf-8") as f:
        lines = [line.rstrip("\r\n").split("\t") for line in f if line.strip()]
    return [dict(zip(lines[0], cells)) for cells in lines[1:]]


class DataPictures(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        for name, text in TABLES.items():
            with open(os.path.join(self.data, name), "w", encoding="utf-8") as f:
                f.write(text)
        self.out = os.path.join(self.tmp.name, "out")

    def tearDown(self):
        self.tmp.cleanup()

    @staticmethod
    def doc(pictures):
        """A manifest of the shipped palette."""
        with open(os.path.join(ROOT, "res", "pictures", "manifest.json"), encoding="utf-8") as f:
            palette = json.load(f)["palette"]
        return json.loads(json.dumps(dict(BASE, palette=palette, pictures=pictures)))

    def load(self, pictures):
        return manifest_mod.Manifest(self.doc(pictures), "m.json", self.data)

    def pixels(self, name):
        return bytes(cairo.ImageSurface.create_from_png(os.path.join(self.out, name)).get_data())

    def test_every_row_draws_a_picture_of_its_own(self):
        index = picgen.generate(self.load(FACES), self.out)
        for name, entry in index["pictures"].items():
            with self.subTest(name):
                w, h = entry["size"]
                self.assertEqual(png_size(os.path.join(self.out, name)), (w * 2, h * 2))
        drawn = {name: self.pixels(name) for name in FACES}
        # Cards, creatures and goods differ from each other, an evolution from its first form too.
        self.assertEqual(len(set(drawn.values())), len(drawn))

    def test_the_same_row_draws_the_same_bytes(self):
        picgen.generate(self.load({"a.png": FACES["card/a1.png"]}), self.out)
        first = self.pixels("a.png")
        picgen.generate(self.load({"a.png": FACES["card/a1.png"], "b.png": FACES["ball/b1.png"]}), self.out)
        self.assertEqual(self.pixels("a.png"), first)

    def test_rows_are_checked_naming_the_entry(self):
        cases = [
            ("unknown row", {"a.png": {"kind": "face", "size": [9, 9], "card": 123}},
             'pictures."a.png": card: 123 is not a row of config_card.dat'),
            ("no row", {"a.png": {"kind": "face", "size": [9, 9], "view": "pic"}}, "expected one of card, monster, boss"),
            ("two rows", {"a.png": {"kind": "goods", "size": [9, 9], "item": 1, "stone": 7001}}, "expected one of"),
            ("row as text", {"a.png": {"kind": "goods", "size": [9, 9], "item": "1"}}, "item: expected the row's ID"),
            ("code beside a row", {"a.png": {"kind": "face", "size": [9, 9], "card": 4000101, "code": 1}},
             "code: only for a card the tables lack"),
            ("bad view", {"a.png": {"kind": "face", "size": [9, 9], "card": 4000101, "view": "side"}},
             "view: expected one of"),
        ]
        for name, pictures, message in cases:
            with self.subTest(name):
                with self.assertRaises(manifest_mod.ManifestError) as caught:
                    self.load(pictures)
                self.assertIn(message, str(caught.exception))
        with self.assertRaisesRegex(manifest_mod.ManifestError, "names no data folder"):
            manifest_mod.Manifest(self.doc({"a.png": FACES["card/a1.png"]}), "m.json")
        with self.assertRaisesRegex(manifest_mod.ManifestError, 'pictures."a.png": palette: no slate'):
            manifest_mod.Manifest(json.loads(json.dumps(dict(BASE, pictures={"a.png": FACES["card/a1.png"]}))),
                                  "m.json", self.data)

    def test_shipped_manifest_draws_every_sample_row(self):
        m = manifest_mod.load(os.path.join(ROOT, "res", "pictures", "manifest.json"))
        names = m.names()
        c = "ccb/ccbResources/"
        wanted = []
        for r in rows("config_card.dat"):
            wanted += [f"{c}card/{r['pic']}.png", f"{c}itemicon/{r['icon']}.png", f"{c}icon/{r['icon']}.png",
                       f"{c}icon/icon{r['ID']}.png", f"{c}ball/{r['model']}.png"]
        wanted += [f"{c}card/{r['pic']}.png" for r in rows("config_monster.dat")]
        for table in ("config_item.dat", "config_equipment.dat", "config_stone.dat", "config_card_piece.dat"):
            wanted += [f"{c}itemicon/{r['icon']}.png" for r in rows(table)]
        # The tutorial's speakers, named by code in the guide's talk.
        with open(os.path.join(ROOT, "src", "screens", "tutorial", "guide_mask.cpp"), encoding="utf-8") as f:
            speakers = re.findall(r'\{"(card\d+)", \d+\}', f.read())
        self.assertGreater(len(speakers), 0)
        wanted += [f"{c}card/{name}.png" for name in speakers]
        # Each stage's card shows the portrait its mission names.
        for table in ("config_mission.dat", "config_mission_activity.dat", "config_mission_essence.dat"):
            wanted += [f"{c}card/{r['npcmodelid']}.png" for r in rows(table)]
        # The star chests look cards and pieces up among the heads.
        wanted += [f"{c}icon/{r['icon']}.png" for r in rows("config_card_piece.dat")]
        missing = sorted(set(wanted) - names)
        self.assertEqual(missing, [], "sample rows without their pictures in the manifest")


class Landmarks(unittest.TestCase):
    """The world map's chapter landmarks: one picture per chapter, its scenery chosen by the number."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def load(self, pictures):
        return manifest_mod.Manifest(DataPictures.doc(pictures), "m.json")

    def pixels(self, name):
        return bytes(cairo.ImageSurface.create_from_png(os.path.join(self.out, name)).get_data())

    def test_every_chapter_draws_a_landmark_of_its_own(self):
        pictures = {f"map/landmark_{n}.png": {"kind": "landmark", "size": [30, 30], "chapter": n} for n in range(1, 41)}
        pictures["map/tower.png"] = {"kind": "landmark", "size": [30, 20], "chapter": 1, "scene": "tower",
                                     "tile": "red"}
        index = picgen.generate(self.load(pictures), self.out)
        self.assertEqual(png_size(os.path.join(self.out, "map/tower.png")), (60, 40))
        drawn = [self.pixels(name) for name in index["pictures"]]
        self.assertEqual(len(set(drawn)), len(drawn))

    def test_landmark_mistakes_name_the_entry(self):
        cases = [
            ("no chapter", {"kind": "landmark", "size": [9, 9]}, "chapter: required"),
            ("unknown scene", {"kind": "landmark", "size": [9, 9], "chapter": 2, "scene": "swamp"},
             "scene: expected one of"),
        ]
        for name, entry, message in cases:
            with self.subTest(name):
                with self.assertRaises(manifest_mod.ManifestError) as caught:
                    self.load({"a.png": entry})
                self.assertIn(message, str(caught.exception))
        with self.assertRaisesRegex(manifest_mod.ManifestError, 'pictures."a.png": palette: no slate'):
            manifest_mod.Manifest(json.loads(json.dumps(dict(BASE, pictures={
                "a.png": {"kind": "landmark", "size": [9, 9], "chapter": 1}}))), "m.json")

    def test_area_layouts_name_each_chapters_landmark(self):
        m = manifest_mod.load(os.path.join(ROOT, "res", "pictures", "manifest.json"))
        pictures = {p.name: p for p in m.pictures}
        chapters = []

        def walk(node):
            if isinstance(node, dict):
                if str(node.get("member", "")).startswith("landmark"):
                    chapters.append(node["tag"])
                    name = node["file"]
                    self.assertEqual(name, f"ccb/ccbResources/map/landmark_{node['tag']}.png")
                    self.assertEqual(pictures[name].kind, "landmark")
                    self.assertEqual(pictures[name].get("chapter"), node["tag"])
                for v in node.values():
                    walk(v)
            elif isinstance(node, list):
                for v in node:
                    walk(v)

        for area in "abcd":
            with open(os.path.join(ROOT, "res", "layouts", f"Map3{area}.json"), encoding="utf-8") as f:
                walk(json.load(f))
        self.assertEqual(chapters, list(range(1, 24)))


if __name__ == "__main__":
    unittest.main()
