# SPDX-License-Identifier: MIT
# The page in a real browser: skeinwell.html opened from disk in headless chromium.
#   python3 page_test.py [TestCase ...]     SKEINWELL_PAGE: the page's path
import os
import pathlib
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_chromium import chromium  # noqa: E402

PAGE = pathlib.Path(os.environ.get("SKEINWELL_PAGE", "skeinwell.html")).resolve().as_uri()
WIDTH, HEIGHT = 601, 305
LINE_COLOURS = {"lime": (0, 255, 0), "purple": (128, 0, 128), "yellow": (255, 255, 0)}
# The colours of lines 4 to 7, as the settings' lines are expected, written apart from the core.
MORE_LINE_COLOURS = {"aqua": (0, 255, 255), "red": (255, 0, 0), "dodger blue": (30, 144, 255),
                     "orange": (255, 140, 0)}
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
    for colour in line_colours.values():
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


class PageCase(unittest.TestCase):
    """The page opened once for the case, in a browser with FLAGS, and left running for 3 s.
    BEFORE runs in it before the page's own script."""

    FLAGS = ()
    BEFORE = ""
    QUERY = ""

    @classmethod
    def setUpClass(cls):
        cls.browser = chromium(cls.FLAGS)
        cls.driver = cls.browser.__enter__()
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": COUNT_FRAMES + cls.BEFORE})
        cls.driver.get(PAGE + cls.QUERY)
        time.sleep(3)
        # The frames of the first 3 s, before any test hides the page.
        cls.first_frames = cls.driver.execute_script("return window.skeinwellFramesShown;")

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)

    def run_js(self, script):
        return self.driver.execute_script(script)

    def assert_only_faded_line_colours(self, line_colours=LINE_COLOURS, factor=250):
        seen = self.run_js(READ_COLOURS)
        self.assertTrue(seen["opaque"], "a pixel of the drawing area is not opaque")
        colours = {((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in seen["colours"]}
        strangers = sorted(colours - faded_colours(line_colours, factor))
        self.assertEqual(strangers, [], "colours that no faded line has")
        for name, colour in line_colours.items():
            self.assertIn(colour, colours, f"no pixel in full {name}")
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
            const pixels = logo.getContext("2d").getImageData(0, 0, logo.width, logo.height).data;
            const alpha = (x, y) => pixels[4 * (y * logo.width + x) + 3];
            return [box.left, box.top, box.width, box.height, alpha(0, 0),
                    alpha(logo.width >> 1, logo.height >> 1)];""")
        self.assertEqual(corners, [0, 304, 112, 117, 0, 255])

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


class WithSettings(PageCase):
    QUERY = "?lines=7&trail=shortest&pen-width=1&speed=9"

    def test_seven_lines_with_the_shortest_trail(self):
        self.assert_only_faded_line_colours(LINE_COLOURS | MORE_LINE_COLOURS, 224)

    def test_the_console_has_no_warnings(self):
        self.assertEqual(self.warnings(), [])


class WithBadSettings(PageCase):
    # Three settings it cannot take, and one it can.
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


# Where the drawing area was: the one line's text, how many lines it takes, and its box.
READ_FAULT = """
if (document.getElementById("PaintBox1") !== null) return null;
const fault = document.getElementById("PaintBox1Fault");
if (fault === null) return null;
const box = fault.getBoundingClientRect();
const text = document.createRange();
text.selectNodeContents(fault);
return [fault.textContent, text.getClientRects().length, box.left, box.top, box.width, box.height];
"""


class FaultCase(PageCase):
    def assert_one_line_in_the_drawing_areas_place(self, pattern):
        fault = self.run_js(READ_FAULT)
        self.assertIsNotNone(fault, "the drawing area is still there, or no line in its place")
        line, rows, *box = fault
        self.assertRegex(line, pattern)
        self.assertEqual(rows, 1, f"'{line}' takes more than one line")
        self.assertEqual(box, [0, 0, WIDTH, HEIGHT])


class WithAFailingModule(FaultCase):
    BEFORE = 'WebAssembly.instantiate = () => Promise.reject(new Error("a broken module"));'

    def test_one_line_in_the_drawing_areas_place(self):
        self.assert_one_line_in_the_drawing_areas_place(r"^Skeinwell stopped: .*a broken module")


class WithoutWebAssembly(FaultCase):
    # Debian's chromium has no flag that only hides WebAssembly; without a JIT it has none.
    FLAGS = ("--js-flags=--jitless",)

    def test_one_line_in_the_drawing_areas_place(self):
        self.assertEqual(self.run_js("return typeof WebAssembly;"), "undefined",
                         "WebAssembly is still there: this browser would test nothing")
        self.assert_one_line_in_the_drawing_areas_place(r"\bWebAssembly\b")


if __name__ == "__main__":
    unittest.main(verbosity=2)
