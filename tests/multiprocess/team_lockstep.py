#!/usr/bin/env python3
"""The team battle between separate processes: one dev server and two game processes run by
--script (the seeded accounts team1 and team2), through home, the mission list and the room into
a team battle, each phone shooting its own turns by `drag`. Every phone traces its state hash at
the start of every turn (`team battle tick T player turn, state H`); the run compares them turn by
turn and checks that both reach the same end.

Variants: plain; slow (the second phone at 20 frames a second); stopped (the second phone's
process stopped on its turn for longer than the idle limit: the room drops it, the first plays
on); background (the second phone in the background for 8 s, then back in the battle)."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from team_phones import (BATTLE_END, TURN, captain_room, login, mate_room, start_devserver, start_phone,
                         stop_devserver, to_first_board, turns)

SHOT = re.compile(r"^trace: team battle shot in wave (\d+) round (\d+) ball (\d+), unshared ([0-9a-f]{16}) \((.*)\)$")
IDLE_LIMIT_SECONDS = 16


def captain_script():
    return login("team1") + to_first_board() + captain_room() + turns() + BATTLE_END + "show\n"


def mate_script(variant):
    return (login("team2") + to_first_board() + mate_room() +
            turns(background_after=1 if variant == "background" else None) + BATTLE_END + "show\n")


def after_shot(lines, start):
    """The first shot traced after line `start`: its wave, round and ball, what no message carries
    as it fired, the state without the ticks at the player turn after it (None: none came), and
    what no message carries in its groups."""
    for k in range(start + 1, len(lines)):
        m = SHOT.match(lines[k])
        if m:
            nxt = next((t.group(4) for t in (TURN.match(l) for l in lines[k + 1:]) if t and t.group(2) == "player"),
                       None)
            return m.groups()[:3], m.group(4), nxt, m.group(5)
    return None


def fail(why, phones, work):
    print("FAILED: " + why)
    for p in phones:
        print(f"--- {p.name}: last steps (full log in {work}/{p.name}.log)")
        for line in p.steps()[-15:]:
            print("  " + line)
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--devserver", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--variant", choices=["plain", "slow", "stopped", "background"], default="plain")
    ap.add_argument("--timeout", type=float, default=400)
    args = ap.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    started = time.monotonic()
    try:
        server, platform = start_devserver(args.devserver, args.res)
    except RuntimeError as e:
        print("FAILED: " + str(e))
        sys.exit(1)

    phones = []
    try:
        def start(name, script, extra=()):
            phone = start_phone(name, script, args.work, args.game, args.res, platform, extra)
            phones.append(phone)
            return phone

        captain = start("team1", captain_script())
        if not captain.wait_line("> wait-scene multiModelRoomScene", 120):
            fail("the first phone opened no room", phones, args.work)
        mate = start("team2", mate_script(args.variant), ["--fps", "20"] if args.variant == "slow" else [])

        stopped_turn = None
        if args.variant == "stopped":
            # On the second phone's second turn its process stops for longer than the idle limit.
            if not mate.wait_line("> wait-scene netCombatScene", 180):
                fail("the second phone reached no battle", phones, args.work)
            deadline = time.monotonic() + 120
            while time.monotonic() < deadline:
                if sum(1 for l in mate.steps() if l == "> wait-turn") >= 2:
                    break
                time.sleep(0.05)
            else:
                fail("the second phone had no second turn", phones, args.work)
            stopped_turn = len(mate.turns)
            mate.proc.send_signal(signal.SIGSTOP)
            time.sleep(IDLE_LIMIT_SECONDS + 6)
            mate.proc.send_signal(signal.SIGCONT)

        for p in phones:
            left = args.timeout - (time.monotonic() - started)
            try:
                p.proc.wait(max(left, 1))
            except subprocess.TimeoutExpired:
                fail(f"{p.name} did not finish within {args.timeout:.0f} s", phones, args.work)
            p.reader.join(10)

        a, b = captain.turns, mate.turns
        print(f"{args.variant}: {len(a)} turns on team1, {len(b)} on team2, "
              f"{time.monotonic() - started:.0f} s, ends {captain.end()!r} / {mate.end()!r}")
        if len(a) < 4:
            fail(f"team1 traced {len(a)} turns", phones, args.work)
        if args.variant in ("plain", "slow"):
            for k, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    fail(f"turn {k + 1}: team1 {x}, team2 {y}", phones, args.work)
            if len(a) != len(b):
                fail(f"team1 traced {len(a)} turns, team2 {len(b)}", phones, args.work)
            if captain.end() != mate.end() or captain.end() not in ("multiModelRewardScene", "homeScene"):
                fail(f"ends: team1 {captain.end()}, team2 {mate.end()}", phones, args.work)
        elif args.variant == "stopped":
            # Equal up to the stop; the dropped phone is sent home, the other plays to the end.
            for k in range(min(stopped_turn, len(a))):
                if a[k] != b[k]:
                    fail(f"turn {k + 1}: team1 {a[k]}, team2 {b[k]}", phones, args.work)
            if len(a) <= stopped_turn:
                fail("team1 did not play on after team2 was stopped", phones, args.work)
            if captain.end() not in ("multiModelRewardScene", "homeScene"):
                fail(f"team1 ended on {captain.end()}", phones, args.work)
            if mate.end() != "homeScene":
                fail(f"the dropped team2 ended on {mate.end()}", phones, args.work)
        else:
            before = next((k for k, l in enumerate(mate.lines) if l.startswith("> background")), None)
            if before is None:
                fail("team2 never went to the background", phones, args.work)
            gone = sum(1 for l in mate.lines[:before] if TURN.match(l))
            for k in range(gone):
                if a[k] != b[k]:
                    fail(f"turn {k + 1} (before the background): team1 {a[k]}, team2 {b[k]}", phones, args.work)
            # After its return: team2's turns against team1's, by the state without the ticks (the
            # returning phone runs other ticks), the first one after its return apart.
            shared = {(t[1], t[3]) for t in a[gone:]}
            after = b[gone:]
            matched = sum(1 for t in after if (t[1], t[3]) in shared)
            first_back = bool(after) and (after[0][1], after[0][3]) in shared
            print(f"background: team2 traced {len(after)} turns after its return, {matched} of them equal to one "
                  f"of team1's; its first turn back {'matched' if first_back else 'did not match'}")
            # The first shot team2 played after its return (the one it resynchronised from, unless
            # that was a sync without a shot) against the same shot on team1: where what no
            # message carries stood alike as it fired, the turn after it must be alike too.
            back_at = next((k for k, l in enumerate(mate.lines) if l == "> foreground"), None)
            resync = after_shot(mate.lines, back_at) if back_at is not None else None
            if resync is None:
                fail("team2 played no shot after its return", phones, args.work)
            key, unshared_back, back_next, groups_back = resync
            same = next((after_shot(captain.lines, k - 1) for k, l in enumerate(captain.lines)
                         if SHOT.match(l) and SHOT.match(l).groups()[:3] == key), None)
            if same is None:
                fail(f"team1 played no shot in wave {key[0]} round {key[1]} ball {key[2]}", phones, args.work)
            _, unshared_mate, mate_next, groups_mate = same
            moved = unshared_back != unshared_mate
            named = re.compile(r"([a-z ]+?) ([0-9a-f]{16})")
            parted = [n.strip() for (n, x), (_, y) in zip(named.findall(groups_back), named.findall(groups_mate))
                      if x != y]
            alike = back_next is not None and mate_next is not None and back_next == mate_next
            print(f"background: resynchronised at the shot in wave {key[0]} round {key[1]} ball {key[2]}; what no "
                  f"message carries {'had moved (' + ', '.join(parted) + ')' if moved else 'stood alike'}; the turn after it "
                  f"{'matched' if alike else 'did not match'}")
            if not moved and not alike:
                fail(f"the turn after the shot in wave {key[0]} round {key[1]} ball {key[2]}: team1 {mate_next}, "
                     f"team2 {back_next}, with what no message carries alike", phones, args.work)
            if captain.end() != mate.end() or captain.end() not in ("multiModelRewardScene", "homeScene"):
                fail(f"ends: team1 {captain.end()}, team2 {mate.end()}", phones, args.work)
        print("PASSED")
    finally:
        for p in phones:
            p.stop()
        stop_devserver(server)


if __name__ == "__main__":
    main()
