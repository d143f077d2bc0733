#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/screenshot-web.png: the page's window, opened from disk in headless chromium and
# left running for 8 s. Builds the web preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web --target skeinwell
/usr/bin/python3 - build/web/shell/web/skeinwell.html docs/screenshot-web.png <<'PYTHON'
import pathlib
import sys
import time

sys.path.insert(0, "shell/web/tests")
from headless_chromium import chromium

page, picture = sys.argv[1:]
with chromium() as driver:
    driver.get(pathlib.Path(page).resolve().as_uri())
    time.sleep(8)
    driver.find_element("id", "Form1").screenshot(picture)
PYTHON
echo "wrote docs/screenshot-web.png"
