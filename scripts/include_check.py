#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only.

Each folder sits on a layer; a file includes headers of its own folder and of lower layers. The
screen areas are layers of their own, in the order below: an area includes only the entries header
(`*_entries.h`) of an area below it, and reaches an area above it through the entry-point table at
run time (app/entry_points.h), its tag declared beside the callers. An entries header is the area's
whole interface: it includes none of its area's other headers. The data layer builds no engine
nodes: it includes no engine header that declares them (host/engine/node.h and every engine header
that includes it). Prints every include that breaks the order and exits 1; exits 0 when there is
none. With --graph it prints the folder graph drawn from the includes (each edge with its count of
includes) and fails when the graph has a cycle, whatever the layers say."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Lowest first. Folders on one line share a layer and may not include each other.
LAYERS = [
    ["host"],
    ["data"],
    ["combat"],
    ["app"],
    ["ui"],
    ["legacy/net"],  # the legacy packet layer: below the screens that call it
    # the screen areas, each reaching only those below it (the login's texts and sounds are used by
    # most; the battle takes its inputs from the campaign, arena and tower screens and hands its
    # result back to them; home is the hub over every area)
    ["screens/login"],
    ["screens/account"],
    ["screens/tutorial"],
    ["screens/campaign"],
    ["screens/arena", "screens/tower"],
    ["screens/combat"],
    ["screens/cards", "screens/social", "screens/boss"],
    ["screens/shop"],
    ["screens/team", "screens/gear"],
    ["screens/home"],
    # the old team-room flow (above the team battle and the home hub it uses) and the earlier
    # first-design screens: nothing but the composition loads them
    ["legacy/room", "legacy/screens"],
    ["game"],  # the composition: names every area
    ["app/main"],  # the executable
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}

# Includes that break the order on purpose, each with its reason. Stale lines are reported.
ALLOWED: set[tuple[str, str]] = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The folder of a path relative to src/, or None for a header outside src/ (generated, tools)."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "screens" and len(parts) >= 3:
        return "screens/" + parts[1]
    if parts[0] == "legacy" and len(parts) >= 3:
        return "legacy/" + parts[1]
    if parts[0] == "app" and len(parts) >= 3 and parts[1] == "main":
        return "app/main"
    return parts[0] if parts[0] in RANK else None


def node_headers():
    """The engine headers that declare nodes: node.h and those that include it, directly or not."""
    engine = SRC / "host" / "engine"
    includes = {
        f"host/engine/{header.name}": {
            match.group(1)
            for match in map(INCLUDE.match, header.read_text(encoding="utf-8").splitlines())
            if match
        }
        for header in engine.glob("*.h")
    }
    found = {"host/engine/node.h"}
    grew = True
    while grew:
        grew = False
        for header, targets in includes.items():
            if header not in found and targets & found:
                found.add(header)
                grew = True
    return found


FIRST_AREA = "screens/login"


def is_area(folder):
    return folder.startswith("screens/")


def is_entries(path):
    return path.startswith("screens/") and path.endswith("_entries.h")


def check():
    faults = []
    seen_allowed = set()
    nodes = node_headers()
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        rel = file.relative_to(SRC).as_posix()
        here = folder_of(rel)
        if here is None:
            faults.append(f"{rel}: its folder is on no layer of scripts/include_check.py")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if here == "data" and target in nodes:
                faults.append(f"{rel}:{number}: data includes {target}, which declares engine nodes")
                continue
            there = folder_of(target)
            if is_entries(rel) and there == here and not is_entries(target):
                faults.append(f"{rel}:{number}: an entries header includes its area's own {target} "
                              "(what the other areas use goes into the entries header or below the areas)")
                continue
            if there is None or there == here:
                continue
            if (rel, target) in ALLOWED:
                seen_allowed.add((rel, target))
                continue
            if is_area(here) and is_area(there):
                if RANK[there] >= RANK[here]:
                    faults.append(f"{rel}:{number}: {here} includes {target} of {there}, which is not below it "
                                  "(an area above is reached through the entry-point table)")
                elif not is_entries(target):
                    faults.append(f"{rel}:{number}: {here} reaches {there} past its entries header ({target})")
                continue
            if is_entries(target) and RANK[here] >= RANK[FIRST_AREA]:
                continue
            if RANK[there] >= RANK[here]:
                faults.append(f"{rel}:{number}: {here} includes {target} of {there}, which is not below it")
    for stale in sorted(ALLOWED - seen_allowed):
        print(f"include_check: {stale[0]} no longer includes {stale[1]}: take the line off the list", file=sys.stderr)
    return faults


def folder_graph():
    """The folders' includes of one another: {(from, to): count}."""
    edges = {}
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        here = folder_of(file.relative_to(SRC).as_posix())
        for match in map(INCLUDE.match, file.read_text(encoding="utf-8").splitlines()):
            there = folder_of(match.group(1)) if match else None
            if here is not None and there is not None and there != here:
                edges[(here, there)] = edges.get((here, there), 0) + 1
    return edges


def find_cycle(edges):
    """A cycle of the graph as a list of folders, or None."""
    targets = {}
    for here, there in edges:
        targets.setdefault(here, []).append(there)
    state = {}  # 1: on the path, 2: done
    path = []

    def visit(folder):
        state[folder] = 1
        path.append(folder)
        for there in sorted(targets.get(folder, [])):
            if state.get(there) == 1:
                return path[path.index(there):] + [there]
            if there not in state and (cycle := visit(there)):
                return cycle
        path.pop()
        state[folder] = 2
        return None

    for folder in sorted(targets):
        if folder not in state and (cycle := visit(folder)):
            return cycle
    return None


def print_graph():
    edges = folder_graph()
    for here in sorted({edge[0] for edge in edges}, key=lambda folder: (RANK[folder], folder)):
        below = sorted((there for (h, there) in edges if h == here), key=lambda folder: (RANK[folder], folder))
        print(f"{here} -> " + ", ".join(f"{there} ({edges[(here, there)]})" for there in below))
    cycle = find_cycle(edges)
    if cycle:
        print("include_check: the folder graph has a cycle: " + " -> ".join(cycle), file=sys.stderr)
        return 1
    print(f"include_check: {len(edges)} edges between folders, no cycle")
    return 0


def main():
    if sys.argv[1:] == ["--graph"]:
        return print_graph()
    faults = check()
    for fault in faults:
        print(fault)
    if faults:
        print(f"include_check: {len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
