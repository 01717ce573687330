#!/usr/bin/env python3
"""The tour of res/scripts/tour.txt with its team battle: one dev server of its own (its clock in
the world boss's window), the tour's phone (team1) and a partner phone (team2). At the script's
"# the team battle" line the tour's phone goes from home to the team mission list, creates a room
on its type-1 board, starts the battle once the partner is in, shoots its turns, goes home from the
reward screen, checks the top bar and opens the list again; the run checks that the list's spirit
fell by the mission's spiritCost. Passes when the tour's output has no failed step and the spirit
agrees; the tour's output is printed whole, the partner's is kept in the work folder."""

import argparse
import csv
import glob
import os
import re
import shutil
import subprocess
import sys

from team_phones import (BATTLE_END, captain_room, login, mate_room, start_devserver, start_phone, stop_devserver,
                         to_first_board, turns)

MARKER = re.compile(r"^# the team battle\b.*$", re.M)
FAILED = re.compile(r"FAILED|no such button|not on the screen|not written|timed out")
# The mission list's spirit text, spirit "/" its maximum, as `show` prints it.
SPIRIT = re.compile(r"^\s*(?:\S+: )?\"?(\d+)/(\d+)\"?\s*$")


def team_part():
    """The tour's steps of the team battle, from home back to home, and the list again."""
    battle = turns().split("\n", 1)
    return ("# The team battle with the partner phone: the mission list, the room, the battle, the reward.\n" +
            to_first_board(after_list="wait 1\nshow\nscreenshot shots/tour_25_team_list.png\n") +
            captain_room(in_room="show\nscreenshot shots/tour_26_team_room.png\n") + battle[0] + "\n" +
            "wait 1\nscreenshot shots/tour_27_team_battle.png\n" + battle[1] + BATTLE_END + """wait 2
show
screenshot shots/tour_28_team_reward.png
tap menuhomepageSelector07_15
wait-scene homeScene 30
wait 2
check-bars
tap TTmenuhomepageSelector02_02
wait-scene multiModelListScene 60
wait-member boardBg 60
wait 1
show
tap-member backButton
wait-scene homeScene 30
wait 1
""")


def show_blocks(lines, key):
    """The texts of every `show` of the scene `key`, in order."""
    blocks, current = [], None
    for line in lines:
        if line.startswith("> "):
            current = [] if line == "> show " + key else None
            if current is not None:
                blocks.append(current)
        elif current is not None:
            current.append(line)
    return blocks


def spirit_of(block):
    for line in block:
        m = SPIRIT.match(line)
        if m:
            return int(m.group(1)), int(m.group(2))
    return None


def spirit_cost(res, mission):
    with open(os.path.join(res, "data", "config_mission_group.dat"), encoding="utf-8-sig") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            if row["ID"] == str(mission):
                return int(float(row["spiritCost"]))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--devserver", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--clock-at", default="12:16")
    ap.add_argument("--fps", default="30")
    ap.add_argument("--timeout", type=float, default=600)
    args = ap.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    # The pictures of an earlier run go: the folder holds this run's alone.
    for old in glob.glob(os.path.join("shots", "tour_*.png")):
        os.remove(old)
    with open(args.script, encoding="utf-8") as f:
        text = f.read()
    if not MARKER.search(text):
        print(f"FAILED: {args.script} has no \"# the team battle\" line")
        return 1
    text = MARKER.sub(lambda m: team_part(), text, count=1)
    try:
        server, platform = start_devserver(args.devserver, args.res, ["--clock-at", args.clock_at])
    except RuntimeError as e:
        print("FAILED: " + str(e))
        return 1
    phones = []
    try:
        tour = start_phone("tour", text, args.work, args.game, args.res, platform, ["--fps", args.fps])
        phones.append(tour)
        if tour.wait_line("> wait-scene multiModelRoomScene", args.timeout):
            phones.append(start_phone("partner", login("team2") + to_first_board() + mate_room() + turns() +
                                      BATTLE_END + "show\n", args.work, args.game, args.res, platform))
        late = []
        for p in phones:
            try:
                p.proc.wait(args.timeout)
            except subprocess.TimeoutExpired:
                late.append(p.name)
            p.reader.join(10)
        print("\n".join(tour.lines))
        if late:
            print(f"FAILED: {', '.join(late)} did not finish within {args.timeout:.0f} s")
            return 1
        if len(phones) < 2:
            print("FAILED: the tour opened no team room")
            return 1
        lists = [spirit_of(b) for b in show_blocks(tour.lines, "multiModelListScene")]
        mission = next((m.group(1) for m in (re.search(r"^trace: multiModelRoom: mission (\d+)$", l) for l in tour.lines) if m), None)
        cost = spirit_cost(args.res, mission) if mission else None
        if len(lists) != 2 or None in lists or cost is None:
            print(f"FAILED: no spirit to compare (the list's spirit {lists}, mission {mission}, cost {cost})")
            return 1
        (before, top), (after, _) = lists
        print(f"team battle: mission {mission}, spirit {before}/{top} before, {after} after, cost {cost}")
        if before - after != cost:
            print(f"FAILED: the team battle took {before - after} spirit, its mission costs {cost}")
            return 1
        if FAILED.search("\n".join(tour.lines)):
            print("FAILED: a step of the tour failed")
            return 1
        print("PASSED")
        return 0
    finally:
        for p in phones:
            p.stop()
        stop_devserver(server)


if __name__ == "__main__":
    sys.exit(main())
