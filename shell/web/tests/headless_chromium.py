# SPDX-License-Identifier: MIT
# Debian's chromium, headless, driven by its chromedriver through selenium: what the page's
# tests and its CPU benchmark open pages in.
import contextlib
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Headless, software drawing (exact colours read back from a canvas), and nothing that reaches
# the network or changes the browser behind the test's back.
QUIET_FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    # Screenshots in the page's own colours, for tests that read the screen.
    "--force-color-profile=srgb",
]


@contextlib.contextmanager
def chromium(extra_flags=(), prefs=None):
    """A fresh chromium with its own profile (and its preferences `prefs`), ended and its
    profile removed afterwards."""
    profile = tempfile.mkdtemp(prefix="skeinwell-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in QUIET_FLAGS + [f"--user-data-dir={profile}", *extra_flags]:
        options.add_argument(flag)
    # Chromium's sandbox refuses to run as root; anyone else keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if prefs:
        options.add_experimental_option("prefs", prefs)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path=CHROMEDRIVER, log_path=os.devnull)
    driver = None
    try:
        driver = webdriver.Chrome(service=service, options=options)
        yield driver
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def browser_pids(driver):
    """The chromium processes that this driver started: its browser and every child of it."""
    root = driver.service.process.pid
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], list(children.get(root, []))
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found
