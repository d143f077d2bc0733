# SPDX-License-Identifier: MIT
# The page in a real browser: skeinwell.html opened from disk, or served from 127.0.0.1, in
# headless chromium.
#   python3 page_test.py [TestCase ...]     SKEINWELL_PAGE: the page's path,
#                                           SKEINWELL_LINE_COLOURS: the build's line colours
import base64
import contextlib
import http.server
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import chromium  # noqa: E402

PAGE_FILE = pathlib.Path(os.environ.get("SKEINWELL_PAGE", "skeinwell.html")).resolve()
PAGE = PAGE_FILE.as_uri()
# The policy the build printed beside the page.
POLICY = (PAGE_FILE.parent / "skeinwell.csp").read_text(encoding="utf-8").strip()
SOURCE = pathlib.Path(__file__).resolve().parents[3]
WIDTH, HEIGHT = 601, 305
# The lines' colours, one RRGGBB a line, as the build writes them from the core's table.
LINE_COLOURS = [
    tuple(bytes.fromhex(line))
    for line in pathlib.Path(os.environ["SKEINWELL_LINE_COLOURS"]).read_text("ascii").split()
]
# The colours of lines 4 to 7, as the settings' lines are expected, written apart from the core.
MORE_LINE_COLOURS = [(0, 255, 255), (255, 0, 0), (30, 144, 255), (255, 140, 0)]
# The memo's lines as every program's tests expect them, written apart from the layout the page
# is built from.
MEMO_LINES = (
    (pathlib.Path(__file__).resolve().parents[2] / "common" / "tests" / "memo-lines.txt")
    .read_text(encoding="utf-8")
    .splitlines()
)


def faded_colours(line_colours=LINE_COLOURS, factor=250):
    """Every colour a line's pixel takes as it fades, down to black: floor(c * factor / 256)."""
    colours = set()
    for colour in line_colours:
        while True:
            colours.add(colour)
            if colour == (0, 0, 0):
                break
            colour = tuple(c * factor // 256 for c in colour)
    return colours


# Watches what is put on the drawing area, from before the page's own script runs: for each
# animation frame that puts anything, its time and how many of the canvas's pixels it put; and
# the ImageData last put, which holds the whole frame.
COUNT_FRAMES = """
window.skeinwellFramesShown = [];
window.skeinwellPixelsPut = [];
window.skeinwellFrame = null;
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === "PaintBox1") {
        const shown = window.skeinwellFramesShown;
        const at = document.timeline.currentTime;
        if (shown.length === 0 || shown[shown.length - 1] !== at) {
            shown.push(at);
            window.skeinwellPixelsPut.push(0);
        }
        const area = args.length === 7 ? args[5] * args[6] : args[0].width * args[0].height;
        window.skeinwellPixelsPut[window.skeinwellPixelsPut.length - 1] += area;
        window.skeinwellFrame = args[0];
    }
    return put.apply(this, args);
};
"""

# The distinct colours of the drawing area's backing store, as 0xRRGGBB, and whether every
# pixel is opaque.
READ_COLOURS = """
const canvas = document.getElementById("PaintBox1");
const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
const colours = new Set();
let opaque = true;
for (let i = 0; i < data.length; i += 4) {
    colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    opaque = opaque && data[i + 3] === 255;
}
return {colours: Array.from(colours), opaque: opaque};
"""


@contextlib.contextmanager
def served(headers):
    """The page's folder served on 127.0.0.1 with `headers` on every answer; yields the page's
    address and the list of (path, status) of every request."""
    requests = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=str(PAGE_FILE.parent), **kwargs)

        def end_headers(self):
            for name, value in headers.items():
                self.send_header(name, value)
            super().end_headers()

        def log_request(self, code="-", size="-"):
            requests.append((self.path, int(code)))

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/{PAGE_FILE.name}", requests
    finally:
        server.shutdown()
        server.server_close()


def press(driver, key, code, key_code, modifiers=0):
    """A key pressed and let go, as the keyboard sends it (browser shortcuts included)."""
    for kind, extra in (("rawKeyDown", {}), ("char", {"text": key}), ("keyUp", {})):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "modifiers": modifiers, "key": key, "code": code,
            "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code, **extra})


# Scripts that read a PNG (given as base64) start with this: readPicture resolves to its pixels,
# an ImageData.
READ_PICTURE = """
const readPicture = (png) => new Promise(function (resolve) {
    const picture = new Image();
    picture.onload = function () {
        const canvas = document.createElement("canvas");
        canvas.width = picture.width;
        canvas.height = picture.height;
        const context = canvas.getContext("2d");
        context.drawImage(picture, 0, 0);
        resolve(context.getImageData(0, 0, canvas.width, canvas.height));
    };
    picture.src = "data:image/png;base64," + png;
});
"""

# The screen's pixels over the drawing area, from a screenshot: how many are lit (not black) and
# how many of those are no faded line colour, i.e. blends of the canvas resampled on its way to
# the screen. The edge pixel all round and whatever lies over the area (the logo) are left out.
READ_SCREEN = READ_PICTURE + """
const [shot, colours, done] = arguments;
// The screen shows the visual viewport, which the page's scale may enlarge or shrink.
const view = window.visualViewport;
const scale = window.devicePixelRatio * view.scale;
const onScreen = (r) => ({left: r.left - view.offsetLeft, right: r.right - view.offsetLeft,
                          top: r.top - view.offsetTop, bottom: r.bottom - view.offsetTop});
const box = onScreen(document.getElementById("PaintBox1").getBoundingClientRect());
const over = onScreen(document.getElementById("Image1").getBoundingClientRect());
readPicture(shot).then(function (screen) {
    const data = screen.data;
    const known = new Set(colours);
    const inside = (x, y, r, pad) => x >= r.left * scale - pad && x < r.right * scale + pad &&
                                     y >= r.top * scale - pad && y < r.bottom * scale + pad;
    let lit = 0, blends = 0;
    for (let y = Math.ceil(box.top * scale) + 1; y < Math.floor(box.bottom * scale) - 1; ++y) {
        for (let x = Math.ceil(box.left * scale) + 1; x < Math.floor(box.right * scale) - 1; ++x) {
            if (x >= screen.width || y >= screen.height || inside(x, y, over, 1)) continue;
            const i = 4 * (y * screen.width + x);
            const colour = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
            if (colour === 0) continue;
            ++lit;
            blends += !known.has(colour);
        }
    }
    done([lit, blends, screen.width, screen.height]);
});
"""


class PageCase(unittest.TestCase):
    """The page opened once for the case, in a browser with FLAGS and PREFS, and left running for
    3 s. BEFORE runs in it before the page's own script; METRICS, if any, emulate a device
    (Emulation.setDeviceMetricsOverride), MEDIA media features (prefers-reduced-motion, say);
    with HEADERS the page is served from 127.0.0.1 with those headers, else opened from disk,
    with QUERY after its address."""

    FLAGS = ()
    PREFS = None
    BEFORE = ""
    METRICS = None
    MEDIA = ()
    HEADERS = None
    QUERY = ""

    @classmethod
    def setUpClass(cls):
        cls.browser = chromium(("--window-size=800,600", *cls.FLAGS), cls.PREFS)
        cls.driver = cls.browser.__enter__()
        cls.server = None
        try:
            cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": COUNT_FRAMES + cls.BEFORE})
            if cls.METRICS:
                cls.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", cls.METRICS)
            if cls.MEDIA:
                cls.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
                    {"name": name, "value": value} for name, value in cls.MEDIA]})
            if cls.PREFS:
                # Some preferences hold only from the second page a browser shows.
                cls.driver.get("about:blank")
            page = PAGE
            if cls.HEADERS is not None:
                cls.server = served(cls.HEADERS)
                page, cls.requests = cls.server.__enter__()
            cls.driver.get(page + cls.QUERY)
            time.sleep(3)
            # The frames of the first 3 s, before any test hides the page.
            cls.first_frames = cls.driver.execute_script("return window.skeinwellFramesShown;")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.server is not None:
            cls.server.__exit__(None, None, None)
        cls.browser.__exit__(None, None, None)

    def screenshot(self):
        """What the screen shows, as base64 PNG, in device pixels."""
        return self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]

    def screen_blends(self):
        """[lit pixels, blends among them] on the screen over the drawing area."""
        shot = self.screenshot()
        colours = [(r << 16) | (g << 8) | b for r, g, b in faded_colours()]
        lit, blends, width, height = self.driver.execute_async_script(READ_SCREEN, shot, colours)
        scale, view = self.run_js("""
            return [devicePixelRatio * visualViewport.scale, [innerWidth, innerHeight]];""")
        for shot_side, view_side in zip((width, height), view):
            self.assertLessEqual(abs(shot_side - view_side * scale), 1,
                                 "the screenshot is not in device pixels")
        return lit, blends

    def assert_every_lit_pixel_exact(self):
        lit, blends = self.screen_blends()
        self.assertGreater(lit, 1000, "too few lit pixels on the screen to judge")
        self.assertEqual(blends, 0, f"{blends} of {lit} lit pixels on the screen are blends")

    def frames_in(self, seconds):
        before = self.run_js("return window.skeinwellFramesShown.length;")
        time.sleep(seconds)
        return self.run_js("return window.skeinwellFramesShown.length;") - before

    def run_js(self, script):
        return self.driver.execute_script(script)

    def assert_only_faded_line_colours(self, line_colours=LINE_COLOURS, factor=250):
        seen = self.run_js(READ_COLOURS)
        self.assertTrue(seen["opaque"], "a pixel of the drawing area is not opaque")
        colours = {((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in seen["colours"]}
        strangers = sorted(colours - faded_colours(line_colours, factor))
        self.assertEqual(strangers, [], "colours that no faded line has")
        for colour in line_colours:
            self.assertIn(colour, colours, f"no pixel in full #{bytes(colour).hex().upper()}")
        # Lime faded once shows the fade at work.
        self.assertIn((0, 255 * factor // 256, 0), colours, f"no lime faded by {factor}/256")

    def warnings(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "WARNING"]

    def assert_canvas_holds_the_whole_frame(self):
        # Read in one go, between two frames: whatever a frame did not put must already be on
        # the canvas.
        differ = self.run_js("""
            const canvas = document.getElementById("PaintBox1");
            const shown = canvas.getContext("2d")
                .getImageData(0, 0, canvas.width, canvas.height).data;
            const frame = window.skeinwellFrame.data;
            let differ = 0;
            for (let i = 0; i < frame.length; i += 4) {
                if (shown[i] !== frame[i] || shown[i + 1] !== frame[i + 1] ||
                    shown[i + 2] !== frame[i + 2]) {
                    ++differ;
                }
            }
            return differ;""")
        self.assertEqual(differ, 0, "pixels on the canvas that are not the frame's")


class AtScale1(PageCase):
    def test_every_pixel_is_a_faded_line_colour_and_each_full_colour_is_there(self):
        self.assert_only_faded_line_colours()

    def test_about_20_frames_a_second_never_more(self):
        shown = self.first_frames
        self.assertGreater(len(shown), 10, "too few frames to count")
        seconds = (shown[-1] - shown[0]) / 1000
        rate = (len(shown) - 1) / seconds
        self.assertGreaterEqual(rate, 17, f"{len(shown)} frames in {seconds:.2f} s")
        self.assertLessEqual(rate, 20.5, f"{len(shown)} frames in {seconds:.2f} s")

    def test_later_frames_put_only_what_changed_and_leave_nothing_stale(self):
        put = self.run_js("return window.skeinwellPixelsPut;")
        self.assertEqual(put[0], WIDTH * HEIGHT, "the first frame is not put whole")
        self.assertLess(min(put[1:]), WIDTH * HEIGHT, "every frame is put whole")
        self.assert_canvas_holds_the_whole_frame()

    def test_drawing_area_in_device_pixels_is_its_css_size(self):
        size = self.run_js("""
            const canvas = document.getElementById("PaintBox1");
            const box = canvas.getBoundingClientRect();
            return [canvas.width, canvas.height, box.left, box.top, box.width, box.height];""")
        self.assertEqual(size, [WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT])

    def test_the_memo_holds_its_seven_lines_as_text(self):
        memo = self.driver.find_element("id", "Memo1")
        self.assertEqual(memo.get_attribute("textContent").split("\n"), MEMO_LINES)
        self.assertEqual(memo.get_attribute("aria-readonly"), "true")
        self.assertEqual(memo.get_attribute("role"), "textbox")
        box = self.run_js("""
            const box = document.getElementById("Memo1").getBoundingClientRect();
            return [box.left, box.top, box.width, box.height];""")
        self.assertEqual(box, [120, 312, 481, 105])

    def test_the_title(self):
        self.assertEqual(self.driver.title, "Skeinwell")

    def test_the_logo_lets_the_face_show_through_its_background(self):
        corners = self.run_js("""
            const logo = document.getElementById("Image1");
            const box = logo.getBoundingClientRect();
            const picture = logo.querySelector("img");
            const shown = picture.getBoundingClientRect();
            const canvas = document.createElement("canvas");
            canvas.width = box.width;
            canvas.height = box.height;
            const context = canvas.getContext("2d");
            context.drawImage(picture, shown.left - box.left, shown.top - box.top);
            const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
            const alpha = (x, y) => pixels[4 * (y * canvas.width + x) + 3];
            return [box.left, box.top, box.width, box.height, alpha(0, 0),
                    alpha(box.width >> 1, box.height >> 1)];""")
        self.assertEqual(corners, [0, 304, 112, 117, 0, 255])

    def test_at_one_pixel_to_a_pixel_the_logo_on_the_screen_is_its_bitmap(self):
        icon = base64.b64encode((SOURCE / "shell/common/resources/Icon.png").read_bytes()).decode()
        differ = self.driver.execute_async_script(READ_PICTURE + """
            const [icon, shot, done] = arguments;
            const box = document.getElementById("Image1").getBoundingClientRect();
            Promise.all([readPicture(icon), readPicture(shot)]).then(function ([bitmap, screen]) {
                // The logo is the icon's middle: the icon is centred on its square.
                const dx = (bitmap.width - box.width) >> 1, dy = (bitmap.height - box.height) >> 1;
                let differ = 0, opaque = 0;
                for (let y = 0; y < box.height; ++y) {
                    for (let x = 0; x < box.width; ++x) {
                        const i = 4 * ((y + dy) * bitmap.width + x + dx);
                        if (bitmap.data[i + 3] === 0) continue;
                        ++opaque;
                        const j = 4 * ((y + box.top) * screen.width + x + box.left);
                        for (let c = 0; c < 3; ++c) {
                            if (bitmap.data[i + c] !== screen.data[j + c]) { ++differ; break; }
                        }
                    }
                }
                done([opaque, differ]);
            });""", icon, self.screenshot())
        self.assertGreater(differ[0], 5000, "the logo is hardly there")
        self.assertEqual(differ[1], 0, "pixels of the logo on the screen that are not its own")

    def test_the_console_has_no_errors(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def set_window_state(self, state):
        window = self.driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
        self.driver.execute_cdp_cmd("Browser.setWindowBounds",
                                    {"windowId": window, "bounds": {"windowState": state}})

    def frames_now(self):
        return self.run_js(
            "return [window.skeinwellFramesShown.length, performance.now(), "
            "document.visibilityState];")

    # Minimised, headless chromium hides the page as a background tab would be.
    def test_frames_stop_while_hidden_and_go_on_without_a_burst(self):
        self.set_window_state("minimized")
        try:
            time.sleep(0.2)
            before = self.frames_now()
            time.sleep(1.5)
            after = self.frames_now()
        finally:
            self.set_window_state("normal")
        self.assertEqual(before[2], "hidden")
        self.assertLessEqual(after[0] - before[0], 1, "frames went on in a hidden page")
        # Shown again: the frames go on at their rate, with no catching up on the missed ones.
        start = self.frames_now()
        time.sleep(1)
        end = self.frames_now()
        self.assertEqual(start[2], "visible")
        ticks = (end[1] - start[1]) / 50
        self.assertGreater(end[0] - start[0], ticks / 2, "too few frames after the return")
        self.assertLessEqual(end[0] - start[0], ticks + 1, "a burst of frames after the return")


class AtScale2(PageCase):
    FLAGS = ("--force-device-scale-factor=2",)

    def test_backing_store_is_twice_the_css_size(self):
        size = self.run_js("""
            const canvas = document.getElementById("PaintBox1");
            const box = canvas.getBoundingClientRect();
            return [window.devicePixelRatio, canvas.width, canvas.height, box.width, box.height];""")
        self.assertEqual(size, [2, 2 * WIDTH, 2 * HEIGHT, WIDTH, HEIGHT])

    def test_every_pixel_is_a_faded_line_colour_and_each_full_colour_is_there(self):
        self.assert_only_faded_line_colours()

    def test_nothing_stale_on_the_canvas(self):
        self.assert_canvas_holds_the_whole_frame()

    def test_the_logo_is_drawn_at_device_pixels_not_enlarged(self):
        # Enlarged, each of the logo's pixels would be a block of 2 x 2 of one colour.
        blocks = self.driver.execute_async_script(READ_PICTURE + """
            const [shot, done] = arguments;
            const box = document.getElementById("Image1").getBoundingClientRect();
            readPicture(shot).then(function (screen) {
                const at = (x, y) => {
                    const i = 4 * (y * screen.width + x);
                    return (screen.data[i] << 16) | (screen.data[i + 1] << 8) | screen.data[i + 2];
                };
                let uneven = 0;
                for (let y = 2 * box.top; y < 2 * box.bottom; y += 2) {
                    for (let x = 2 * box.left; x < 2 * box.right; x += 2) {
                        const c = at(x, y);
                        uneven += c !== at(x + 1, y) || c !== at(x, y + 1) ||
                                  c !== at(x + 1, y + 1);
                    }
                }
                done(uneven);
            });""", self.screenshot())
        self.assertGreater(blocks, 1000, "the logo is its bitmap enlarged")


# Where the drawing area was: the texts of the line (what the user can do, then what the browser
# said), their font sizes, the box, and whether every line box of the text lies inside it.
READ_FAULT = """
if (document.getElementById("PaintBox1") !== null) return null;
const fault = document.getElementById("PaintBox1Fault");
if (fault === null) return null;
const box = fault.getBoundingClientRect();
const text = document.createRange();
text.selectNodeContents(fault);
const inside = Array.from(text.getClientRects()).every(
    (r) => r.left >= box.left && r.right <= box.right && r.top >= box.top &&
           r.bottom <= box.bottom);
const parts = Array.from(fault.querySelectorAll("p")).filter((p) => p.offsetParent !== null);
return {texts: parts.map((p) => p.textContent),
        sizes: parts.map((p) => parseFloat(getComputedStyle(p).fontSize)),
        box: [box.left, box.top, box.width, box.height], inside: inside};
"""


class WithSettings(PageCase):
    QUERY = "?lines=7&trail=shortest&pen-width=1&speed=9"

    def test_seven_lines_with_the_shortest_trail(self):
        self.assert_only_faded_line_colours(LINE_COLOURS + MORE_LINE_COLOURS, 224)

    def test_the_console_has_no_warnings(self):
        self.assertEqual(self.warnings(), [])


class WithBadSettings(PageCase):
    # Three settings it cannot take, one given twice, and one it can.
    QUERY = "?lines=13&trail=forever&colors=changing&speed=1&speed=2"

    def test_one_warning_names_each_and_the_picture_is_the_designs(self):
        warnings = self.warnings()
        for given in ("lines=13", "trail=forever", "colors=changing", "speed=2"):
            self.assertEqual(len([w for w in warnings if f"ignored {given}:" in w]), 1,
                             f"{given}: {warnings}")
        self.assertEqual(len(warnings), 4, warnings)
        self.assertTrue(any("lines is a whole number from 1 to 12; lines stays 3" in w
                            for w in warnings), warnings)
        self.assert_only_faded_line_colours()


class FaultCase(PageCase):
    # Where the drawing area is: left, top, width and the least height.
    BOX = [0, 0, WIDTH, HEIGHT]

    def assert_the_line_in_the_drawing_areas_place(self, *patterns):
        """The line's parts match `patterns` in turn, the later ones in smaller text, and all of
        it wraps inside the drawing area's box, which grows to hold it."""
        fault = self.run_js(READ_FAULT)
        self.assertIsNotNone(fault, "the drawing area is still there, or no line in its place")
        self.assertEqual(len(fault["texts"]), len(patterns), fault["texts"])
        for text, pattern in zip(fault["texts"], patterns):
            self.assertRegex(text, pattern)
        for size in fault["sizes"][1:]:
            self.assertLess(size, fault["sizes"][0], "the browser's detail is not smaller")
        self.assertEqual(fault["box"][:3], self.BOX[:3])
        self.assertGreaterEqual(fault["box"][3], self.BOX[3])
        self.assertTrue(fault["inside"], f"the line does not fit the drawing area: {fault}")


class WithAFailingModule(FaultCase):
    BEFORE = 'WebAssembly.instantiate = () => Promise.reject(new Error("a broken module"));'

    def test_one_line_in_the_drawing_areas_place(self):
        self.assert_the_line_in_the_drawing_areas_place(
            r"^Skeinwell stopped: .*current version", r"a broken module")


class WithoutWebAssembly(FaultCase):
    # Debian's chromium has no flag that only hides WebAssembly; without a JIT it has none.
    FLAGS = ("--js-flags=--jitless",)

    def test_one_line_in_the_drawing_areas_place(self):
        self.assertEqual(self.run_js("return typeof WebAssembly;"), "undefined",
                         "WebAssembly is still there: this browser would test nothing")
        self.assert_the_line_in_the_drawing_areas_place(r"\bWebAssembly\b.*current version")


class WithoutSimd(FaultCase):
    # What a browser without WebAssembly's vector instructions says.
    BEFORE = ('WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('
              '"WebAssembly.instantiate(): Compiling function #25 failed: Wasm SIMD unsupported '
              '@+5806"));')

    def test_the_line_says_what_to_do_then_wraps_the_browsers_words(self):
        self.assert_the_line_in_the_drawing_areas_place(
            r"^Skeinwell stopped: .*current version", r"Wasm SIMD unsupported @\+5806$")


class UnderAPolicyWithoutWebAssembly(FaultCase):
    HEADERS = {"Content-Security-Policy": POLICY.replace(" 'wasm-unsafe-eval'", "")}

    def test_the_line_says_what_to_do_then_wraps_the_browsers_words(self):
        self.assertNotIn("wasm-unsafe-eval", self.HEADERS["Content-Security-Policy"])
        self.assert_the_line_in_the_drawing_areas_place(
            r"^Skeinwell stopped: the server .*open it from disk", r"Content Security Policy")


class Served(PageCase):
    """Served with no headers of its own: the browser asks for nothing more than the page."""

    HEADERS = {}

    def test_the_page_is_the_one_request_and_it_succeeds(self):
        self.assertEqual(self.requests, [(f"/{PAGE_FILE.name}", 200)])
        self.assertEqual(self.driver.get_log("browser"), [])


class UnderAPolicyWithoutWebAssemblyOnAPhone(UnderAPolicyWithoutWebAssembly):
    METRICS = {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True}
    BOX = [0, 0, 360, round(360 * HEIGHT / WIDTH)]


class UnderThePublishedPolicy(PageCase):
    """Served with exactly the policy the build prints and the README publishes."""

    HEADERS = {"Content-Security-Policy": POLICY}

    def test_the_page_runs(self):
        self.assertGreater(len(self.first_frames), 20, "too few frames under the policy")
        self.assert_only_faded_line_colours()

    def test_the_console_is_clean(self):
        self.assertEqual(self.driver.get_log("browser"), [])

    def test_the_page_is_the_one_request_and_it_succeeds(self):
        self.assertEqual(self.requests, [(f"/{PAGE_FILE.name}", 200)])

    def test_the_readme_publishes_this_policy(self):
        readme = (SOURCE / "README.md").read_text(encoding="utf-8")
        published = re.search(r"Content-Security-Policy: (default-src [^`\n]*)", readme)
        self.assertIsNotNone(published, "no policy in the README")

        def shape(policy):
            return re.sub(r"'sha256-[^']*'", "'sha256-…'", policy)

        self.assertEqual(shape(published.group(1)), shape(POLICY))


class WithJavaScriptOff(PageCase):
    PREFS = {"webkit.webprefs.javascript_enabled": False}

    def test_the_line_the_logo_and_the_memo_without_any_script(self):
        fault = self.run_js(READ_FAULT)
        self.assertIsNotNone(fault, "no line in the drawing area's place")
        self.assertRegex(fault["texts"][0], r"^Skeinwell needs JavaScript and WebAssembly")
        self.assertRegex(fault["texts"][1], r"JavaScript is turned off")
        self.assertEqual(fault["box"], [0, 0, WIDTH, HEIGHT])
        self.assertTrue(fault["inside"], fault)
        shown = self.run_js("""
            const logo = document.querySelector("#Image1 img");
            const box = document.getElementById("Memo1").getBoundingClientRect();
            return [logo.complete && logo.naturalWidth > 0, box.left, box.top, box.width,
                    box.height, document.getElementById("Controls").hidden];""")
        self.assertEqual(shown, [True, 120, 312, 481, 105, True])


class CutShort(unittest.TestCase):
    """Copies of the page cut short at places from its line's end to its last </script>: each
    still shows the line in the drawing area's place."""

    def test_each_cut_copy_shows_the_line(self):
        page = PAGE_FILE.read_bytes()
        line = page.find(b'id="PaintBox1Fault"')
        first = page.index(b"</div>", max(line, 0)) + len(b"</div>")
        last = page.rindex(b"</script>")
        with tempfile.TemporaryDirectory() as folder, chromium(["--window-size=800,600"]) as driver:
            for n in range(9):
                at = first + (last - first) * n // 8
                copy = pathlib.Path(folder, f"cut-{at}.html")
                copy.write_bytes(page[:at])
                driver.get(copy.as_uri())
                time.sleep(0.5)
                fault = driver.execute_script(READ_FAULT)
                with self.subTest(cut_at=at):
                    self.assertIsNotNone(fault, "no line in the drawing area's place")
                    self.assertRegex(fault["texts"][0], r"^Skeinwell needs JavaScript")
                    self.assertEqual(fault["box"], [0, 0, WIDTH, HEIGHT])
                    self.assertTrue(fault["inside"], fault)


class ReducedMotion(PageCase):
    MEDIA = (("prefers-reduced-motion", "reduce"),)

    def test_one_still_frame_of_trails_until_the_user_starts_it(self):
        self.assertEqual(len(self.first_frames), 1, "frames went on under reduced motion")
        seen = self.run_js(READ_COLOURS)
        self.assertGreater(len(seen["colours"]), 20, "the still frame has no trails")
        self.assert_only_faded_line_colours()
        button = self.driver.find_element("id", "Pause")
        self.assertEqual(button.text, "Play")
        button.click()
        self.assertGreater(self.frames_in(1), 5, "the button did not start the frames")
        self.assertEqual(button.text, "Pause")


class Pausing(PageCase):
    SPACE = ("Space", 32)

    def test_the_space_key_pauses_and_goes_on(self):
        self.run_js("document.activeElement.blur();")
        press(self.driver, " ", *self.SPACE)
        self.assertLessEqual(self.frames_in(1), 1, "frames went on after the space key")
        self.assertEqual(self.driver.find_element("id", "Pause").text, "Play")
        press(self.driver, " ", *self.SPACE)
        self.assertGreater(self.frames_in(1), 5, "the space key did not start the frames")

    def test_the_button_from_the_keyboard_with_a_visible_focus_ring(self):
        self.run_js("document.activeElement.blur();")
        for _ in range(5):
            press(self.driver, "\t", "Tab", 9)
            if self.run_js("return document.activeElement.id;") == "Pause":
                break
        ring = self.run_js("""
            const button = document.activeElement;
            const style = getComputedStyle(button);
            return [button.id, button.matches(":focus-visible"), style.outlineStyle,
                    parseFloat(style.outlineWidth)];""")
        self.assertEqual(ring[:3], ["Pause", True, "solid"])
        self.assertGreaterEqual(ring[3], 2)
        press(self.driver, "\r", "Enter", 13)
        self.assertLessEqual(self.frames_in(1), 1, "frames went on after the button")
        press(self.driver, "\r", "Enter", 13)
        self.assertGreater(self.frames_in(1), 5, "the button did not start the frames again")


class TheAccessibilityTree(PageCase):
    def test_the_drawing_area_the_logo_and_the_memo_have_names(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(node.get("role", {}).get("value"), node.get("name", {}).get("value", ""))
                 for node in nodes if not node.get("ignored")}
        roles = {}
        for role, name in named:
            roles.setdefault(role, []).append(name)
        for role, pattern in (("image", r"^Three lines, lime, purple and yellow"),
                              ("image", r"^Skeinwell's logo"),
                              ("textbox", r"^About the lines$"),
                              ("button", r"^Pause$")):
            with self.subTest(role=role, name=pattern):
                self.assertTrue(any(re.search(pattern, name) for name in roles.get(role, [])),
                                f"no {role} named {pattern} among {roles.get(role)}")


class WithLargerText(PageCase):
    PREFS = {"webkit.webprefs.minimum_font_size": 16}

    def test_the_memo_grows_to_show_all_its_lines(self):
        memo = self.run_js("""
            const memo = document.getElementById("Memo1");
            const box = memo.getBoundingClientRect();
            const text = document.createRange();
            text.selectNodeContents(memo);
            const lines = Array.from(text.getClientRects());
            const controls = document.getElementById("Controls");
            const below = controls && controls.getBoundingClientRect();
            return [parseFloat(getComputedStyle(memo).fontSize), lines.length,
                    lines.filter((r) => r.bottom > box.bottom || r.right > box.right).length,
                    below === null || below.top >= box.bottom];""")
        self.assertGreaterEqual(memo[0], 16, "the preference did not hold")
        self.assertGreater(memo[1], 7)
        self.assertEqual(memo[2], 0, f"{memo[2]} of the memo's {memo[1]} line boxes are hidden")
        self.assertTrue(memo[3], "the memo runs under what follows it")


# Phones and tablets (CSS width, height, device pixel ratio), emulated as chromium's device mode
# does, and a phone's screen at a real scale factor.
class OnADevice(PageCase):
    def test_every_lit_pixel_on_the_screen_is_exact(self):
        self.assert_every_lit_pixel_exact()

    def test_the_page_fits_the_screen_with_its_text_at_full_size(self):
        fit = self.run_js("""
            const canvas = document.getElementById("PaintBox1");
            const box = canvas.getBoundingClientRect();
            const below = Math.min(document.getElementById("Image1").getBoundingClientRect().top,
                                   document.getElementById("Memo1").getBoundingClientRect().top);
            const font = parseFloat(getComputedStyle(document.getElementById("Memo1")).fontSize);
            return {view: innerWidth, scroll: document.documentElement.scrollWidth,
                    box: [box.left, box.top, box.width, box.height], below: below,
                    store: [canvas.width, canvas.height], scale: devicePixelRatio,
                    text: font * visualViewport.scale};""")
        self.assertLessEqual(fit["scroll"], fit["view"], "the page is wider than the screen")
        width = min(WIDTH, fit["view"])
        self.assertEqual(fit["box"][:3], [0, 0, width])
        self.assertEqual(fit["box"][3], round(fit["box"][3]), "the drawing area's height is cut")
        self.assertEqual(fit["store"], [round(v * fit["scale"]) for v in fit["box"][2:]])
        self.assertGreaterEqual(fit["text"], 11, "the memo's text is smaller than designed")
        if fit["view"] <= WIDTH:
            self.assertGreaterEqual(fit["below"], fit["box"][3], "the logo or memo is not below")


def device(name, width, height, scale, emulated=True):
    metrics = {"width": width, "height": height, "deviceScaleFactor": scale if emulated else 0,
               "mobile": emulated}
    flags = () if emulated else (f"--force-device-scale-factor={scale}",)
    globals()[name] = type(name, (OnADevice,), {"METRICS": metrics, "FLAGS": flags})


device("OnAPhoneAt3", 360, 740, 3)
device("OnAPhoneAt2", 390, 844, 2)
device("OnAPhoneHeldSideways", 740, 360, 3)
device("OnATablet", 768, 1024, 2)
device("OnAPhoneScreen", 360, 740, 3, emulated=False)


class AfterAZoom(PageCase):
    """Browser zoom, pressed as Ctrl+= and Ctrl+- while the page runs."""

    def test_the_drawing_area_follows_each_zoom_at_its_device_pixels(self):
        self.run_js("""
            window.skeinwellBox = null;
            new ResizeObserver(function (entries) {
                const size = entries[0].devicePixelContentBoxSize[0];
                window.skeinwellBox = [size.inlineSize, size.blockSize];
            }).observe(document.getElementById("PaintBox1"), {box: "device-pixel-content-box"});""")
        scales = []
        for key, code, key_code in (("=", "Equal", 187),) * 2 + (("-", "Minus", 189),) * 3:
            before = self.run_js("return devicePixelRatio;")
            press(self.driver, key, code, key_code, modifiers=2)
            # The zoom, then the canvas's new box and the page's answer to it, within 5 s.
            for _ in range(50):
                time.sleep(0.1)
                scale, store, box = self.run_js("""
                    const canvas = document.getElementById("PaintBox1");
                    return [devicePixelRatio, [canvas.width, canvas.height],
                            window.skeinwellBox];""")
                if scale != before and store == box:
                    break
            time.sleep(0.2)  # a frame or two at the new size
            scales.append(round(scale, 2))
            with self.subTest(scale=scales[-1]):
                self.assert_every_lit_pixel_exact()
                self.assertEqual(store, box, "the backing store is not the canvas's device box")
                self.assertGreater(self.frames_in(0.5), 2, "no frames after the zoom")
        self.assertEqual(scales, [1.1, 1.25, 1.1, 1, 0.9], "the zoom did not happen")


class TheFile(unittest.TestCase):
    def test_one_self_contained_file_of_at_most_100_kb(self):
        page = PAGE_FILE.read_text(encoding="utf-8")
        self.assertLessEqual(len(page.encode()), 100 * 1024)
        addresses = re.findall(r'\b(?:src|href|srcset)="([^"]*)"', page)
        self.assertGreaterEqual(len(addresses), 3)
        self.assertEqual([a[:40] for a in addresses if not a.startswith("data:")], [])


class TheIconDrawing(unittest.TestCase):
    def test_the_committed_drawing_is_what_draw_logo_draws(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.executable, str(SOURCE / "scripts/draw-logo.py"), folder],
                           check=True)
            drawn = pathlib.Path(folder, "Icon.svg").read_text(encoding="ascii")
        committed = (SOURCE / "shell/common/resources/Icon.svg").read_text(encoding="ascii")
        self.assertEqual(committed, drawn)


if __name__ == "__main__":
    unittest.main(verbosity=2)
