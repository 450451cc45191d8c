#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of a store purchase and of a chest room, many
times over, and checks that nothing earned is lost and no save is damaged.

    tools/kill-harness.py [KILLS] [--game build/release/app/kestro] [--jobs N]

Each run starts from a fresh data folder seeded for its scenario, is killed at a random frame of
it (read from its trace as it is written; most kills land mid-frame, many during a write), and is
then started again for 300 frames (to the menu), which credits coins that were still flying. Afterwards:
  - the preferences pass SQLite's integrity check and the game booted again (exit 0);
  - store: the coins spent and the pole won go together (1200 coins and one pole, or 700 and two);
  - chest room: once the race is over, the coins are the race's and those of every chest opened,
    as an unkilled run of the same seed and input has them after that many keys (the same seed and
    input give the same rewards in the same order).
Python's standard library only. Exit status 1 when a run broke a rule."""
import argparse
import concurrent.futures
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

STORE_SCRIPT = "200 tap 190 840\n280 tap 540 140\n"


def chest_script():
    # Level 3, seed 2, a hold every 60 frames: three keys were held when the game started (they
    # come back as two and a waiting one), so the chest room opens when the race ends, at frame
    # 1729; three taps open three chests once they have come up.
    lines = ["200 tap 540 560"]
    lines += [f"{f} down 540 900\n{f + 16} up 540 900" for f in range(260, 1780, 60)]
    lines += ["1950 tap 260 1340", "2050 tap 560 1340", "2150 tap 860 1340"]
    return "\n".join(lines) + "\n"


SCENARIOS = {
    "store": dict(seed=1, frames=600, script=STORE_SCRIPT, level=1, coins=1200, keys=0),
    "chest": dict(seed=2, frames=2400, script=chest_script(), level=3, coins=0, keys=3),
}


def LastFrame(trace):
    try:
        with open(trace, "rb") as f:
            f.seek(0, os.SEEK_END)
            f.seek(max(0, f.tell() - 200))
            lines = f.read().split(b"\n")
    except OSError:
        return -1
    for line in reversed(lines):
        if line.startswith(b'{"frame":'):
            try:
                return int(line[9:line.index(b",")])
            except ValueError:
                continue
    return -1


def seed_folder(folder, s):
    db = sqlite3.connect(os.path.join(folder, "preferences.db"))
    db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    db.executemany("INSERT INTO preferences VALUES (?, 0, ?)",
                   [("values.level", s["level"]), ("values.currency", s["coins"]), ("tokensCount", s["keys"])])
    db.commit()
    db.close()


def values(folder):
    db = sqlite3.connect(os.path.join(folder, "preferences.db"))
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    rows = dict(db.execute("SELECT key, value FROM preferences").fetchall())
    db.close()
    return integrity, rows


def chest_reference(game):
    """Coins held after 0, 1, 2 and 3 keys spent, from an unkilled run's trace."""
    s = SCENARIOS["chest"]
    with tempfile.TemporaryDirectory(prefix="kestro-kill-") as folder:
        seed_folder(folder, s)
        script = os.path.join(folder, "input.script")
        with open(script, "w") as f:
            f.write(s["script"])
        trace = os.path.join(folder, "trace.jsonl")
        subprocess.run([game, "--headless", "--seed", str(s["seed"]), "--data-dir", folder, "--frames",
                        str(s["frames"]), "--script", script, "--trace", trace, "--trace-skip", "Update,LateUpdate"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
        coins, room, rewards = 0, False, []
        with open(trace) as f:
            for line in f:
                if '"event":"ChestsPopupShown"' in line:
                    room = True
                elif '"event":"CurrencyChanged"' in line:
                    change = int(line.rsplit("[", 1)[1].split("]")[0])
                    if room and change > 0:
                        rewards.append(change)
                    elif not room:
                        coins += change
        if not room or len(rewards) != 3:
            raise SystemExit(f"kill-harness: the chest scenario's reference run opened {len(rewards)} chests, not 3")
        return [coins + sum(rewards[:k]) for k in range(4)]


def run(game, name, rng_seed, reference=None):
    s = SCENARIOS[name]
    rng = random.Random(rng_seed)
    with tempfile.TemporaryDirectory(prefix="kestro-kill-") as folder:
        seed_folder(folder, s)
        script = os.path.join(folder, "input.script")
        with open(script, "w") as f:
            f.write(s["script"])
        base = [game, "--headless", "--seed", str(s["seed"]), "--data-dir", folder]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        trace = os.path.join(folder, "trace.jsonl")
        # Every frame's own events keep the trace's buffer flushing every few dozen frames.
        p = subprocess.Popen(base + ["--frames", str(s["frames"]), "--script", script, "--trace", trace],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        # Killed at a random frame, read from the trace as it is written (wall-clock times drift
        # with the machine's load), then a little later, inside that frame's work.
        target = rng.randrange(0, s["frames"])
        while p.poll() is None and LastFrame(trace) < target:
            time.sleep(0.0005)
        time.sleep(rng.uniform(0.0, 0.003))
        killed = p.poll() is None
        if killed:
            p.send_signal(signal.SIGKILL)
        p.wait()
        again = subprocess.run(base + ["--frames", "300"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=env, text=True)
        integrity, rows = values(folder)
        problems = []
        if again.returncode != 0:
            problems.append(f"the next start failed: {again.stderr.strip()[:200]}")
        if integrity != "ok":
            problems.append(f"integrity check: {integrity}")
        coins = int(rows.get("values.currency", 0))
        if name == "store":
            poles = sum(1 for k, v in rows.items() if k.startswith("item.cell.state.") and int(k.rsplit(".", 1)[1]) >= 9
                        and int(v) == 2)
            if (coins, poles) not in ((1200, 1), (700, 2)):
                problems.append(f"coins {coins} with {poles} poles owned")
        elif int(rows.get("values.level", 3)) > 3:
            # Past the race (its end saves the next level): the three keys went into the room.
            spent = 3 - int(rows.get("tokensCount", 0))
            if coins != reference[spent]:
                problems.append(f"{spent} keys spent for {coins} coins, not {reference[spent]}")
        return name, killed, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kills", type=int, nargs="?", default=1000)
    parser.add_argument("--game", default=os.path.join(ROOT, "build/release/app/kestro"))
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    args = parser.parse_args()
    reference = chest_reference(args.game)
    names = list(SCENARIOS)
    jobs = [(names[i % len(names)], i) for i in range(args.kills)]
    tally = {name: [0, 0, 0] for name in SCENARIOS}  # runs, killed mid-run, broken
    broken = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run, args.game, name, i, reference) for name, i in jobs]
        for f in concurrent.futures.as_completed(futures):
            name, killed, problems = f.result()
            tally[name][0] += 1
            tally[name][1] += killed
            if problems:
                tally[name][2] += 1
                broken.append(f"{name}: " + "; ".join(problems))
    for name, (runs, killed, bad) in tally.items():
        print(f"{name}: {runs} runs, {killed} killed mid-run, {bad} broke a rule")
    for line in broken[:20]:
        print("  " + line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
