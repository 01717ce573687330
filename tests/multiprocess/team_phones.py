"""Pieces shared by the runs that play the team mode between separate processes: a dev server of
its own, game processes driven by --script and read line by line, and the script steps of a team
battle (home to the mission list's type-1 board, the room as its captain or a mate, the turns shot
by drag)."""

import os
import re
import signal
import subprocess
import threading
import time

RUN_STARTED = time.monotonic()
TURN = re.compile(r"^trace: team battle tick (\d+) (player|enemy) turn, state ([0-9a-f]{16}), shared ([0-9a-f]{16})$")
TURNS_PER_SCRIPT = 120
BOARD_MEMBER = "boardBg"
MATE_NAME = "组队二号"


def login(account):
    """From the first screen with a saved account to home in area 1."""
    return f"""account {account} 1
tap TTmenuhomepageSelector01_002
wait 1
tap TTmenuhomepageSelector01_003
wait-text 一区 晨曦 60
tap-text 一区 晨曦
wait 0.5
tap TTmenuhomepageSelector01_002
wait-scene homeScene 120
wait 2
"""


def to_first_board(after_list=""):
    """From home by its team button to the mission list, `after_list` there, then its type-1 board:
    the list adds its cells bottom up, so the first `boardBg` found is the last board's, type 1's."""
    return f"""tap TTmenuhomepageSelector02_02
wait-scene multiModelListScene 60
wait-member {BOARD_MEMBER} 60
{after_list}tap-member {BOARD_MEMBER}
wait 1
"""


def captain_room(in_room=""):
    """The board's create button, the room until the mate is in (then `in_room`), its start."""
    return f"""tap TTmenuhomepageSelector49_003
wait-scene multiModelRoomScene 60
wait-text {MATE_NAME} 120
wait 1
{in_room}tap TTmenuMultiModelRoomSelector02
wait-scene netCombatScene 120
"""


def mate_room(in_room=""):
    """The board's quick-join button, the room (`in_room` there) until the battle starts."""
    return f"""tap TTmenuhomepageSelector49_011
wait-scene multiModelRoomScene 60
{in_room}wait-scene netCombatScene 180
"""


def turns(away=None, held=None, hold=0):
    """The battle: each turn of this phone shot by a drag pulled back a little differently. `away`
    (after which of its own shots, None: before its first; how many seconds after it, or after the
    battle opens; for how long) sends the phone to the background; its shot `held` (by count from 0)
    goes `hold` seconds late."""
    background_after, wait, seconds = away[:3] if away is not None else (-1, 0, 0)
    out = []
    if background_after is None:
        out += [f"wait {wait}", f"background {seconds}"]
    for k in range(TURNS_PER_SCRIPT):
        out.append("wait-turn 120")
        out.append("wait 0.%d" % (2 + k % 5))
        if k == held:
            out.append(f"wait {hold}")
        pull = 80 + 15 * (k % 4)
        side = (k % 3 - 1) * 20
        out.append(f"drag 320 420 {320 + side} {420 - pull} 0.25")
        if k == background_after:
            out += [f"wait {wait}", f"background {seconds}"]
    return "\n".join(out) + "\n"


BATTLE_END = "wait-scene multiModelRewardScene|homeScene 300\n"


def start_devserver(devserver, res, extra=()):
    """A dev server on free ports; (its process, its platform port). Its output is drained."""
    server = subprocess.Popen([devserver, "--fixtures", os.path.join(res, "devserver"), "--platform-port", "0",
                               "--game-port", "0", "--team-port", "0", "--legacy-port", "0", *extra],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    first = server.stdout.readline()
    m = re.search(r"platform=(\d+)", first)
    if not m:
        rest = server.stdout.read()
        server.kill()
        raise RuntimeError("the dev server did not start: " + first + rest)
    threading.Thread(target=lambda: [None for _ in server.stdout], daemon=True).start()
    return server, m.group(1)


def stop_devserver(server):
    server.terminate()
    try:
        server.wait(10)
    except subprocess.TimeoutExpired:
        server.kill()


def start_phone(name, script, work, game, res, platform, extra=()):
    """A game process running `script` (written to work/NAME.txt) on its own data folder."""
    path = os.path.join(work, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    cmd = [game, "--script", path, "--server", "127.0.0.1:" + platform, "--res", res, "--data-dir",
           os.path.join(work, name), "--seed", "1", *extra]
    return Phone(name, cmd, os.path.join(work, name + ".log"))


class Phone:
    def __init__(self, name, cmd, log_path, cwd=None):
        self.name = name
        self.lines = []
        self.turns = []  # (tick, side, hash, hash without the ticks)
        self.log = open(log_path, "w", encoding="utf-8")  # each line with the run's seconds
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     encoding="utf-8", errors="replace", cwd=cwd)
        self.cond = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.log.write(f"{time.monotonic() - RUN_STARTED:8.2f} {line}\n")
            self.log.flush()
            with self.cond:
                self.lines.append(line)
                m = TURN.match(line)
                if m:
                    self.turns.append((int(m.group(1)), m.group(2), m.group(3), m.group(4)))
                self.cond.notify_all()

    def wait_line(self, needle, timeout):
        deadline = time.monotonic() + timeout
        with self.cond:
            seen = 0
            while True:
                for line in self.lines[seen:]:
                    if needle in line:
                        return True
                seen = len(self.lines)
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None and not self.reader.is_alive():
                    return False
                self.cond.wait(min(left, 0.5))

    def count(self, needle):
        with self.cond:
            return sum(1 for l in self.lines if needle in l)

    def steps(self):
        with self.cond:
            return [l for l in self.lines if l.startswith("> ")]

    def end(self):
        """The screen the phone ended on: the last show step's key."""
        for line in reversed(self.steps()):
            if line.startswith("> show "):
                return line[len("> show "):]
        return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGCONT)
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.reader.join(5)
        self.log.close()
