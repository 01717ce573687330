#!/usr/bin/env python3
"""The team battle between separate processes: one dev server and two game processes run by
--script (the seeded accounts team1 and team2), through home, the mission list and the room into
a team battle, each phone shooting its own turns by `drag`. Every phone traces its state hash at
the start of every turn (`team battle tick T player turn, state H`); the run compares them turn by
turn and checks that both reach the same end.

Variants: plain; slow (the second phone at 20 frames a second); stopped (the second phone's
process stopped on its turn for longer than the idle limit: the room drops it, the first plays
on); the background variants, where the second phone goes to the background and comes back to the
battle (AWAY: background, 8 s after its second shot, back a wave behind; background_early, 3 s
across the first phone's first shot only; background_own, 2 s across the end of its own second
shot only); silent (the team server falls silent with both phones in the room, then again in the
battle: after the idle limit each phone offers the way home; in the room both decline and wait
on, the server answers again and the battle starts; in the battle both take it home)."""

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
# Where the second phone goes away in the background variants: after which of its own shots (None:
# before its first), how many seconds after it (or after the battle opens), for how long; and which
# shot of the first phone waits how long more (so that the second phone is back before it).
AWAY = {
    "background": (1, 1, 8, None, 0),
    "background_early": (None, 0.5, 3, 1, 8),  # across the first phone's first shot only
    "background_own": (1, 0, 2, 2, 4),  # across the end of its own second shot only
}
# The offer of the way home after the idle limit with no frame from the team server.
SILENT_OFFER = "服务器长时间没有回应，是否返回主页？"
SILENT_TRACE = "long connection: no frame from the team server"
CONNECTION_IDLE_SECONDS = 30
KEEP_ALIVE_SECONDS = 10


# The silent variant: in the room each phone waits for the offer and declines it (取消); the
# captain starts only once the server answers again, which the run sees to after both offers (they
# come up to a keep-alive apart). In the battle the captain shoots once, then each takes the offer.
# The offer's buttons are pictures, tapped where they are: in the room's coordinates, and in the
# battle's, which are twice those (its scene is scaled up twice). The room's show step after the
# decline lists what is left on the screen.
OFFER_CANCEL_IN_ROOM = "drag 220 166 220 166 0.1"
OFFER_OK_IN_BATTLE = "drag 200 332 200 332 0.1"
SILENT_IN_ROOM = f"""wait-text {SILENT_OFFER} {CONNECTION_IDLE_SECONDS + KEEP_ALIVE_SECONDS + 30}
{OFFER_CANCEL_IN_ROOM}
wait 0.5
show
"""
SILENT_IN_BATTLE = f"""wait-text {SILENT_OFFER} {CONNECTION_IDLE_SECONDS + KEEP_ALIVE_SECONDS + 60}
{OFFER_OK_IN_BATTLE}
wait-scene homeScene 60
show
"""


def captain_script(variant):
    if variant == "silent":
        return (login("team1") + to_first_board() + captain_room(SILENT_IN_ROOM + f"wait {KEEP_ALIVE_SECONDS + 4}\n") +
                "wait-turn 120\nwait 0.2\ndrag 320 420 320 340 0.25\n" + SILENT_IN_BATTLE)
    return (login("team1") + to_first_board() + captain_room() + turns(None, *AWAY.get(variant, (None,) * 5)[3:]) +
            BATTLE_END + "show\n")


def mate_script(variant):
    if variant == "silent":
        return login("team2") + to_first_board() + mate_room(SILENT_IN_ROOM) + SILENT_IN_BATTLE
    return login("team2") + to_first_board() + mate_room() + turns(AWAY.get(variant)) + BATTLE_END + "show\n"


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
    ap.add_argument("--variant", choices=["plain", "slow", "stopped", *AWAY, "silent"], default="plain")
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

        captain = start("team1", captain_script(args.variant))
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

        if args.variant == "silent":
            def both(needle, count, timeout):
                deadline = time.monotonic() + timeout
                while time.monotonic() < deadline:
                    if all(p.count(needle) >= count for p in phones):
                        return True
                    time.sleep(0.2)
                return False

            def silence(on):
                server.send_signal(signal.SIGUSR1 if on else signal.SIGUSR2)

            # In the room: both phones seated, the server falls silent until both have the offer.
            if not captain.wait_line("> wait-text 组队二号", 180) or not mate.wait_line(
                    "> wait-scene multiModelRoomScene", 60):
                fail("the phones did not meet in the room", phones, args.work)
            silence(True)
            silent_at = time.monotonic()
            if not both(SILENT_TRACE, 1, CONNECTION_IDLE_SECONDS + KEEP_ALIVE_SECONDS + 20):
                fail("no offer of the way home in the room", phones, args.work)
            waited = time.monotonic() - silent_at
            silence(False)
            if waited < CONNECTION_IDLE_SECONDS - KEEP_ALIVE_SECONDS:
                fail(f"an offer {waited:.0f} s after the server fell silent in the room", phones, args.work)
            # In the battle, once the captain's first shot has reached the mate's next turn.
            if not both("player turn, state", 2, 180):
                fail("the battle did not reach its second turn", phones, args.work)
            silence(True)
            silent_at = time.monotonic()
            if not both(SILENT_TRACE, 2, CONNECTION_IDLE_SECONDS + KEEP_ALIVE_SECONDS + 20):
                fail("no offer of the way home in the battle", phones, args.work)
            print(f"silent: offers in the room after {waited:.0f} s, in the battle after "
                  f"{time.monotonic() - silent_at:.0f} s")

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
        if len(a) < (2 if args.variant == "silent" else 4):
            fail(f"team1 traced {len(a)} turns", phones, args.work)
        if args.variant in ("plain", "slow"):
            for k, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    fail(f"turn {k + 1}: team1 {x}, team2 {y}", phones, args.work)
            if len(a) != len(b):
                fail(f"team1 traced {len(a)} turns, team2 {len(b)}", phones, args.work)
            if captain.end() != mate.end() or captain.end() not in ("multiModelRewardScene", "homeScene"):
                fail(f"ends: team1 {captain.end()}, team2 {mate.end()}", phones, args.work)
        elif args.variant == "silent":
            # Each declined the offer in the room and took it in the battle, home with no connection.
            for p in phones:
                if p.end() != "homeScene":
                    fail(f"{p.name} ended on {p.end()}", phones, args.work)
                # The room's show step: the texts on the screen after the decline, up to the next step.
                shows = [k for k, l in enumerate(p.lines) if l.startswith("> ")]
                first = next(k for k in shows if p.lines[k].startswith("> show "))
                room = p.lines[first:next(k for k in shows if k > first)]
                if room[0] != "> show multiModelRoomScene" or any(SILENT_OFFER in l for l in room):
                    fail(f"{p.name} did not decline the room's offer", phones, args.work)
            for k, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    fail(f"turn {k + 1}: team1 {x}, team2 {y}", phones, args.work)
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
        else:  # a background variant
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
            print(f"{args.variant}: team2 traced {len(after)} turns after its return, {matched} of them equal to one "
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
            print(f"{args.variant}: resynchronised at the shot in wave {key[0]} round {key[1]} ball {key[2]}; what no "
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
