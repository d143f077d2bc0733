# SPDX-License-Identifier: MIT
# The page's CPU share in headless chromium next to two floors': floor.html, an unchanging image
# put on a canvas of the same size 20 times a second, the floor the goal is measured against;
# and floor.html#schedule, the same 50 ms schedule putting nothing. Each page in a fresh browser
# in turn, ROUNDS times for SECONDS_EACH each, at a device pixel ratio of SCALE. Counts every
# process of the browser, from /proc. More than one page (another build of it, say) are each
# measured in every round, against the same floors.
#   /usr/bin/python3 shell/web/bench/cpu-share.py [PAGE ...]    ROUNDS=3 SECONDS_EACH=20 SCALE=1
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


def share(address, seconds, scale):
    """Percent of one core that the whole browser spends showing the page, once settled."""
    with chromium([f"--force-device-scale-factor={scale}"]) as driver:
        driver.get(address)
        time.sleep(2)
        pids = browser_pids(driver)
        start = cpu_ticks(pids)
        time.sleep(seconds)
        return 100 * (cpu_ticks(pids) - start) / TICKS / seconds


def main():
    default = here / "../../../build/web/shell/web/skeinwell.html"
    pages = [pathlib.Path(page).resolve() for page in sys.argv[1:] or [default]]
    for page in pages:
        if not page.exists():
            sys.exit(f"cpu-share: {page} is not built")
    rounds = int(os.environ.get("ROUNDS", 3))
    seconds = float(os.environ.get("SECONDS_EACH", 20))
    scale = os.environ.get("SCALE", "1")
    floor = (here / "floor.html").as_uri()
    floors = {"floor": floor, "schedule floor": floor + "#schedule"}
    floor_shares = {kind: [] for kind in floors}
    shares = [[] for _ in pages]
    for round_ in range(1, rounds + 1):
        line = f"round {round_}:"
        for kind, address in floors.items():
            floor_shares[kind].append(share(address, seconds, scale))
            line += f" {kind} {floor_shares[kind][-1]:.2f}%,"
        for page, page_shares in zip(pages, shares):
            page_shares.append(share(page.as_uri(), seconds, scale))
            line += f" {name(page, pages)} {page_shares[-1]:.2f}%"
        print(line + " of a core", flush=True)
    means = {kind: sum(values) / rounds for kind, values in floor_shares.items()}
    for page, page_shares in zip(pages, shares):
        skeinwell = sum(page_shares) / rounds
        print(f"mean at a device pixel ratio of {scale}: floor {means['floor']:.2f}%, "
              f"schedule floor {means['schedule floor']:.2f}%, {name(page, pages)} "
              f"{skeinwell:.2f}%, ratio {skeinwell / means['floor']:.2f}x the floor "
              f"(goal <= 1.2x), {skeinwell / means['schedule floor']:.2f}x the schedule floor")


def name(page, pages):
    """Skeinwell, or with several pages each one's path."""
    return "Skeinwell" if len(pages) == 1 else str(page)


if __name__ == "__main__":
    main()
