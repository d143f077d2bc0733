// SPDX-License-Identifier: MIT
// Splits the screen of $DISPLAY into RandR 1.5 monitors, for tests that need more than one.
//   randr-monitors WxH+X+Y [WxH+X+Y ...]
// The first monitor is the primary one and takes the screen's own output, so that the server's
// automatic monitor for that output gives way to it; the others have no output. Monitors set
// by an earlier run are deleted first. `xrandr --setmonitor` can quietly do nothing on Xvfb;
// this asks the server directly and reads the list back to be sure.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Box {
    int width, height, x, y;
};

static int parse_box(const char* text, struct Box* box) {
    char rest;
    return sscanf(text, "%dx%d+%d+%d%c", &box->width, &box->height, &box->x, &box->y, &rest) ==
               4 &&
           box->width > 0 && box->height > 0 && box->x >= 0 && box->y >= 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: randr-monitors WxH+X+Y [WxH+X+Y ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "randr-monitors: cannot open display '%s'\n", XDisplayName(NULL));
        return 1;
    }
    int event_base, error_base, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
        fprintf(stderr, "randr-monitors: the server has no RandR 1.5 (it has %d.%d)\n", major,
                minor);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int screen_width = DisplayWidth(display, screen);
    const int screen_height = DisplayHeight(display, screen);
    const int screen_mm_width = DisplayWidthMM(display, screen);
    const int screen_mm_height = DisplayHeightMM(display, screen);

    int count = argc - 1;
    struct Box* boxes = calloc((size_t)count, sizeof *boxes);
    if (boxes == NULL) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (!parse_box(argv[i + 1], &boxes[i])) {
            fprintf(stderr, "randr-monitors: '%s' is not WIDTHxHEIGHT+X+Y\n", argv[i + 1]);
            return 2;
        }
        if (boxes[i].x + boxes[i].width > screen_width ||
            boxes[i].y + boxes[i].height > screen_height) {
            fprintf(stderr, "randr-monitors: %s does not fit the %dx%d screen\n", argv[i + 1],
                    screen_width, screen_height);
            return 1;
        }
    }

    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == NULL || resources->noutput < 1) {
        fprintf(stderr, "randr-monitors: the screen has no RandR output\n");
        return 1;
    }
    RROutput screen_output = resources->outputs[0];

    // A user-defined monitor of an earlier run would keep its place beside the new ones.
    int old_count = 0;
    XRRMonitorInfo* old = XRRGetMonitors(display, root, False, &old_count);
    for (int i = 0; i < old_count; ++i) {
        if (!old[i].automatic) {
            XRRDeleteMonitor(display, root, old[i].name);
        }
    }
    XRRFreeMonitors(old);

    for (int i = 0; i < count; ++i) {
        char name[32];
        snprintf(name, sizeof name, "SKEINWELL-%d", i + 1);
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, i == 0 ? 1 : 0);
        monitor->name = XInternAtom(display, name, False);
        monitor->primary = i == 0;
        monitor->x = boxes[i].x;
        monitor->y = boxes[i].y;
        monitor->width = boxes[i].width;
        monitor->height = boxes[i].height;
        monitor->mwidth = screen_mm_width * boxes[i].width / screen_width;
        monitor->mheight = screen_mm_height * boxes[i].height / screen_height;
        if (i == 0) {
            monitor->outputs[0] = screen_output;
        }
        XRRSetMonitor(display, root, monitor);
        XRRFreeMonitors(monitor);
    }
    XSync(display, False);

    // Read the list back: the server must now report exactly these monitors.
    int now_count = 0;
    XRRMonitorInfo* now = XRRGetMonitors(display, root, True, &now_count);
    int status = 0;
    if (now_count != count) {
        fprintf(stderr, "randr-monitors: asked for %d monitors, the server reports %d\n", count,
                now_count);
        status = 1;
    }
    for (int i = 0; status == 0 && i < count; ++i) {
        int found = 0;
        for (int j = 0; j < now_count; ++j) {
            found |= now[j].x == boxes[i].x && now[j].y == boxes[i].y &&
                     now[j].width == boxes[i].width && now[j].height == boxes[i].height;
        }
        if (!found) {
            fprintf(stderr, "randr-monitors: the server does not report %s\n", argv[i + 1]);
            status = 1;
        }
    }
    XRRFreeMonitors(now);
    XRRFreeScreenResources(resources);
    free(boxes);
    XCloseDisplay(display);
    return status;
}
