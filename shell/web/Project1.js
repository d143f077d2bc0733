// SPDX-License-Identifier: MIT
// The page's start-up and its timer: checks for WebAssembly, sets the animation up at the
// canvas's size in device pixels, and presents one frame on each 50 ms tick.
"use strict";
(function () {
    const paintBox = document.getElementById("PaintBox1");
    let stopped = false;

    // Puts one line where the drawing area was, and stops the frames.
    function fail(line) {
        if (stopped) {
            return;
        }
        stopped = true;
        const fault = document.createElement("div");
        fault.id = "PaintBox1Fault";
        fault.setAttribute("role", "alert");
        fault.textContent = line;
        paintBox.replaceWith(fault);
    }

    function faultLine(reason) {
        const what = reason instanceof Error ? reason.message : String(reason);
        return "Skeinwell stopped: " + (what.split("\n")[0] || "its module failed") + ".";
    }

    // Image1: the logo, with every pixel of its bottom-left pixel's colour left out, so that the
    // face (and the drawing area's last row) shows through.
    function showLogo() {
        const image1 = document.getElementById("Image1");
        const picture = new Image();
        picture.onload = function () {
            image1.width = picture.naturalWidth;
            image1.height = picture.naturalHeight;
            const context = image1.getContext("2d");
            context.drawImage(picture, 0, 0);
            const pixels = context.getImageData(0, 0, image1.width, image1.height);
            const words = new Uint32Array(pixels.data.buffer);
            const key = words[(image1.height - 1) * image1.width];
            for (let i = 0; i < words.length; ++i) {
                if (words[i] === key) {
                    words[i] = 0;
                }
            }
            context.putImageData(pixels, 0, 0);
        };
        picture.src = image1.dataset.picture;
    }

    // The settings from the page's address, as in skeinwell.html?lines=5&colours=changing, so
    // that a look can be shared as a link. The module takes each one or says in a warning why
    // not, and that setting keeps its default.
    function chooseSettings(module) {
        new URLSearchParams(window.location.search).forEach(function (value, name) {
            const warning = module.ccall("ChooseSetting", "string", ["string", "string"],
                                         [name, value]);
            if (warning !== "") {
                console.warn(warning);
            }
        });
    }

    // The frames: tick n falls due n periods after the start, so the period never drifts; each
    // tick that has come is presented by the next animation frame, at most one frame per tick.
    // A hidden page gets no animation frames, so the frames stop there, and on return the next
    // one simply follows the last, without making up for the ticks that were missed.
    function run(module) {
        const scale = window.devicePixelRatio || 1;
        const width = Math.round(paintBox.width * scale);
        const height = Math.round(paintBox.height * scale);
        paintBox.width = width;
        paintBox.height = height;
        chooseSettings(module);
        // Taken at the first frame: an opaque canvas is black at once, and until that frame the
        // face shows through the drawing area, as in the native programs.
        let canvas = null;
        const pixels = module._FormCreate(width, height);
        const period = module._Timer1Interval();
        let frame = null;
        // The ImageData always holds the whole frame, but only what changed goes on the canvas;
        // all of it goes on at the first frame, and again if the canvas loses its pixels (a
        // restored context comes back blank).
        let whole = true;
        paintBox.addEventListener("contextrestored", function () {
            whole = true;
        });

        function present() {
            // A view of the module's memory: the conversion writes straight into it.
            if (frame === null || frame.data.buffer !== module.HEAPU8.buffer) {
                const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, pixels, 4 * width * height);
                frame = new ImageData(rgba, width, height);
            }
            if (canvas === null) {
                canvas = paintBox.getContext("2d", {alpha: false});
            }
            if (whole) {
                whole = false;
                canvas.putImageData(frame, 0, 0);
                return;
            }
            const words = module.HEAP32;
            const rects = module._ChangedRects() >> 2;
            const count = module._ChangedRectCount();
            for (let at = rects; at < rects + 4 * count; at += 4) {
                canvas.putImageData(frame, 0, 0, words[at], words[at + 1], words[at + 2],
                                    words[at + 3]);
            }
        }

        const start = performance.now();
        let shown = 0;
        function wait() {
            const due = start + (shown + 1) * period;
            setTimeout(function () {
                requestAnimationFrame(tick);
            }, Math.max(0, due - performance.now()));
        }
        function tick() {
            if (stopped) {
                return;
            }
            const now = Math.floor((performance.now() - start) / period);
            if (now > shown) {
                shown = now;
                try {
                    module._Timer1Timer();
                    present();
                } catch (e) {
                    fail(faultLine(e));
                    return;
                }
            }
            wait();
        }
        wait();
    }

    showLogo();
    if (typeof WebAssembly !== "object") {
        fail("Skeinwell needs WebAssembly, which this browser does not offer.");
        return;
    }
    Skeinwell({
        onAbort: function (what) {
            fail(faultLine(what));
        },
    }).then(function (module) {
        try {
            run(module);
        } catch (e) {
            fail(faultLine(e));
        }
    }, function (e) {
        fail(faultLine(e));
    });
})();
