// SPDX-License-Identifier: MIT
// The page's start-up and its timer: puts the drawing area in the place of the line the page
// shows without its script, sets the animation up at the canvas's size in device pixels (again
// whenever that changes), and presents one frame on each 50 ms tick until paused.
"use strict";
(function () {
    // The frames a still picture is stepped through before it is shown, so that it has trails.
    const StillFrames = 60;

    let paintBox = document.getElementById("PaintBox1Fault");
    let stopped = false;

    // Puts, in the drawing area's place, first what the user can do and then, smaller, what the
    // browser said; the frames stop. The first fault is the one shown.
    function fail(advice, detail) {
        if (stopped) {
            return;
        }
        stopped = true;
        const fault = document.createElement("div");
        fault.id = "PaintBox1Fault";
        fault.setAttribute("role", "alert");
        const line = document.createElement("p");
        line.textContent = advice;
        fault.append(line);
        if (detail) {
            const small = document.createElement("p");
            small.className = "detail";
            small.textContent = "The browser said: " + detail;
            fault.append(small);
        }
        paintBox.replaceWith(fault);
        paintBox = fault;
        document.getElementById("Controls").hidden = true;
    }

    function failWith(reason) {
        const what = reason instanceof Error ? reason.message : String(reason);
        const refused = /Content.Security.Policy|unsafe-eval/i.test(what);
        fail(refused
                 ? "Skeinwell stopped: the server that sent this page does not let it run its " +
                       "program. Save the page and open it from disk, or ask the site's owner " +
                       "to allow WebAssembly."
                 : "Skeinwell stopped: this browser could not run its program. Open the page " +
                       "in a current version of Chrome, Edge, Firefox or Safari.",
             what.trim() || "the module failed.");
    }

    // The canvas's size in device pixels: the box the browser reports where it agrees with the
    // CSS size times the pixel ratio (emulators report a stale one), else that product.
    function deviceSize(canvas, box) {
        const scale = window.devicePixelRatio || 1;
        const css = canvas.getBoundingClientRect();
        const width = css.width * scale;
        const height = css.height * scale;
        if (box && Math.abs(box[0] - width) < 1 && Math.abs(box[1] - height) < 1) {
            return box;
        }
        return [Math.round(width), Math.round(height)];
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

    function run(module, still, controls) {
        const canvas = paintBox;
        const period = module._Timer1Interval();
        chooseSettings(module);
        let width = 0;
        let height = 0;
        let pixels = 0;
        let frame = null;
        // Taken at the first frame: an opaque canvas is black at once, and until that frame the
        // face shows through the drawing area, as in the native programs.
        let context = null;
        // The ImageData always holds the whole frame, but only what changed goes on the canvas;
        // all of it goes on at the first frame, and again if the canvas loses its pixels (a
        // restored context comes back blank, a resized one cleared).
        let whole = true;
        canvas.addEventListener("contextrestored", function () {
            whole = true;
        });

        function present() {
            // A view of the module's memory: the conversion writes straight into it.
            if (frame === null || frame.data.buffer !== module.HEAPU8.buffer) {
                const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, pixels, 4 * width * height);
                frame = new ImageData(rgba, width, height);
            }
            if (context === null) {
                context = canvas.getContext("2d", {alpha: false});
            }
            if (whole) {
                whole = false;
                context.putImageData(frame, 0, 0);
                return;
            }
            const words = module.HEAP32;
            const rects = module._ChangedRects() >> 2;
            const count = module._ChangedRectCount();
            for (let at = rects; at < rects + 4 * count; at += 4) {
                context.putImageData(frame, 0, 0, words[at], words[at + 1], words[at + 2],
                                     words[at + 3]);
            }
        }

        // One frame of trails, shown still.
        function showStill() {
            for (let i = 0; i < StillFrames; ++i) {
                module._Timer1Timer();
            }
            whole = true;
            present();
        }

        // The frames: tick n falls due n periods after the start, so the period never drifts; each
        // tick that has come is presented by the next animation frame, at most one frame per tick.
        // A hidden page gets no animation frames, so the frames stop there, and on return the next
        // one simply follows the last, without making up for the ticks that were missed; after a
        // pause the ticks count from the moment it ends.
        let playing = false;
        let started = false;
        let start = 0;
        let shown = 0;
        let timer = 0;
        let request = 0;
        function wait() {
            const due = start + (shown + 1) * period;
            timer = setTimeout(function () {
                request = requestAnimationFrame(tick);
            }, Math.max(0, due - performance.now()));
        }
        function tick() {
            if (stopped || !playing) {
                return;
            }
            const now = Math.floor((performance.now() - start) / period);
            if (now > shown) {
                shown = now;
                try {
                    module._Timer1Timer();
                    present();
                } catch (e) {
                    failWith(e);
                    return;
                }
            }
            wait();
        }
        function play(on) {
            if (on === playing || stopped) {
                return;
            }
            playing = on;
            controls.textContent = on ? "Pause" : "Play";
            clearTimeout(timer);
            cancelAnimationFrame(request);
            if (on) {
                start = performance.now();
                shown = 0;
                wait();
            }
        }

        // A new size in device pixels starts the animation again at that size; a drawing area
        // shrunk to nothing (below the animation's least, 2 x 2) keeps the last.
        function resize(size) {
            if (stopped || (size[0] === width && size[1] === height) || size[0] < 2 ||
                size[1] < 2) {
                return;
            }
            [width, height] = size;
            canvas.width = width;
            canvas.height = height;
            pixels = module._FormCreate(width, height);
            frame = null;
            whole = true;
            if (started && !playing) {
                showStill();
            }
        }

        // The browser's own device-pixel box where it has one; a zoom or a new screen changes it.
        // Emulators change only the pixel ratio and send only resize.
        let box = null;
        const follow = function () {
            try {
                resize(deviceSize(canvas, box));
            } catch (e) {
                failWith(e);
            }
        };
        if (typeof ResizeObserver === "function") {
            try {
                new ResizeObserver(function (entries) {
                    const size = entries[entries.length - 1].devicePixelContentBoxSize;
                    box = size ? [size[0].inlineSize, size[0].blockSize] : null;
                    follow();
                }).observe(canvas, {box: "device-pixel-content-box"});
            } catch (e) {
                box = null; // no device-pixel box here: the product it is
            }
        }
        window.addEventListener("resize", follow);
        (function watchResolution() {
            matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
                .addEventListener("change", function () {
                    follow();
                    watchResolution();
                }, {once: true});
        })();
        follow();

        // Reduced motion: a still picture until the user starts it. Always a pause: the button,
        // or the space key anywhere on the page but on a control, which keeps its own.
        controls.addEventListener("click", function () {
            play(!playing);
        });
        document.addEventListener("keydown", function (event) {
            if (event.key !== " " || event.repeat || event.target.closest("button, a, input")) {
                return;
            }
            event.preventDefault();
            play(!playing);
        });
        still.addEventListener("change", function () {
            if (still.matches) {
                play(false);
            }
        });
        controls.parentElement.hidden = false;
        started = true;
        if (still.matches) {
            showStill();
            controls.textContent = "Play";
        } else {
            play(true);
        }
    }

    // Start-up, reading in one place what the page is set up from: the user's wish for less
    // motion, then the module.
    function startUp() {
        const still = matchMedia("(prefers-reduced-motion: reduce)");
        const controls = document.getElementById("Pause");
        if (typeof WebAssembly !== "object") {
            fail("Skeinwell needs WebAssembly, which this browser does not offer. Open the page " +
                 "in a current version of Chrome, Edge, Firefox or Safari.");
            return;
        }
        // The drawing area takes the place of the line at once; until its first frame the face
        // shows through it.
        const canvas = document.createElement("canvas");
        canvas.id = "PaintBox1";
        canvas.setAttribute("role", "img");
        canvas.setAttribute("aria-label", "Three lines, lime, purple and yellow, drifting and " +
                                          "bouncing, their trails fading to black");
        paintBox.replaceWith(canvas);
        paintBox = canvas;
        Skeinwell({
            onAbort: failWith,
        }).then(function (module) {
            try {
                run(module, still, controls);
            } catch (e) {
                failWith(e);
            }
        }, failWith);
    }

    startUp();
})();
