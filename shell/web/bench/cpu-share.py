# SPDX-License-Identifier: MIT
# The page's CPU share in headless chromium next to the floor's (floor.html: an unchanging image
# put on a canvas of the same size 20 times a second), each page in a fresh browser in turn,
# ROUNDS times for SECONDS_EACH each. Counts every process of the browser, from /proc.
#   /usr/bin/python3 shell/web/bench/cpu-share.py [PAGE]    ROUNDS=3 SECONDS_EACH=20
#   PAGE: build/web/shell/web/skeinwell.html by default
import os
import pathlib
import sys
import time

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parent / "tests"))
from headless_chromium import browser_pids, chromium  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # ended meanwhile
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total


def share(page, seconds):
    """Percent of one core that the whole browser spends showing the page, once settled."""
    with chromium() as driver:
        driver.get(page.as_uri())
        time.sleep(2)
        pids = browser_pids(driver)
        start = cpu_ticks(pids)
        time.sleep(seconds)
        return 100 * (cpu_ticks(pids) - start) / TICKS / seconds


def main():
    page = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        here / "../../../build/web/shell/web/skeinwell.html").resolve()
    if not page.exists():
        sys.exit(f"cpu-share: {page} is not built")
    rounds = int(os.environ.get("ROUNDS", 3))
    seconds = float(os.environ.get("SECONDS_EACH", 20))
    floors, pages = [], []
    for round_ in range(1, rounds + 1):
        floors.append(share(here / "floor.html", seconds))
        pages.append(share(page, seconds))
        print(f"round {round_}: floor {floors[-1]:.2f}% of a core, Skeinwell {pages[-1]:.2f}%",
              flush=True)
    floor, skeinwell = sum(floors) / rounds, sum(pages) / rounds
    print(f"mean: floor {floor:.2f}%, Skeinwell {skeinwell:.2f}%, "
          f"ratio {skeinwell / floor:.2f}x (goal <= 1.2x)")


if __name__ == "__main__":
    main()
