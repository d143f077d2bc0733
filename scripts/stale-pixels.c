// SPDX-License-Identifier: MIT
// Whether anything on the screen is stale: given two captures of the same area a while apart,
// each pixel of the first that is neither black nor a full line colour must have faded further
// or been drawn again in the second. A line can pass a pixel again at the very fade level it
// had, so a few unchanged ones are allowed, scattered; a tile or band that never reached the
// screen leaves a solid patch of them.
//   stale-pixels WIDTH HEIGHT FIRST.rgb SECOND.rgb [MAX_SHARE_PERCENT [MAX_BLOCK_PERCENT]]
// The captures are raw 8-bit RGB, rows top to bottom. Prints what it found as KEY=VALUE lines;
// exits 0 when at most MAX_SHARE_PERCENT (0.5) of those pixels are unchanged and no block of
// 16 x 16 pixels with 64 or more of them has MAX_BLOCK_PERCENT (75) or more unchanged, 1 when
// not, 2 on bad input.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { Block = 16, BlockCandidates = 64 };

static unsigned char* read_capture(const char* path, size_t bytes) {
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "stale-pixels: cannot open %s\n", path);
        return NULL;
    }
    unsigned char* pixels = malloc(bytes + 1);
    const size_t got = pixels != NULL ? fread(pixels, 1, bytes + 1, file) : 0;
    fclose(file);
    if (got != bytes) {
        fprintf(stderr, "stale-pixels: %s holds %zu bytes, not the %zu of the size given\n", path,
                got, bytes);
        free(pixels);
        return NULL;
    }
    return pixels;
}

// Black, and the three line colours at full strength: neither need change.
static int exempt(const unsigned char* p) {
    static const unsigned char colours[4][3] = {
        {0, 0, 0}, {0, 255, 0}, {128, 0, 128}, {255, 255, 0}};
    for (int i = 0; i < 4; ++i) {
        if (memcmp(p, colours[i], 3) == 0) {
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 5 || argc > 7) {
        fprintf(stderr, "usage: stale-pixels WIDTH HEIGHT FIRST.rgb SECOND.rgb "
                        "[MAX_SHARE_PERCENT [MAX_BLOCK_PERCENT]]\n");
        return 2;
    }
    const long width = strtol(argv[1], NULL, 10), height = strtol(argv[2], NULL, 10);
    const double max_share = argc > 5 ? strtod(argv[5], NULL) : 0.5;
    const long max_block = argc > 6 ? strtol(argv[6], NULL, 10) : 75;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        fprintf(stderr, "stale-pixels: no such size %s x %s\n", argv[1], argv[2]);
        return 2;
    }
    const size_t bytes = (size_t)width * (size_t)height * 3;
    unsigned char* first = read_capture(argv[3], bytes);
    unsigned char* second = read_capture(argv[4], bytes);
    if (first == NULL || second == NULL) {
        return 2;
    }

    long candidates = 0, unchanged = 0, longest_run = 0, run_x = 0, run_y = 0;
    for (long y = 0; y < height; ++y) {
        long run = 0;
        for (long x = 0; x < width; ++x) {
            const size_t at = ((size_t)y * (size_t)width + (size_t)x) * 3;
            const int candidate = !exempt(first + at);
            const int same = candidate && memcmp(first + at, second + at, 3) == 0;
            candidates += candidate;
            unchanged += same;
            run = same ? run + 1 : 0;
            if (run > longest_run) {
                longest_run = run, run_x = x - run + 1, run_y = y;
            }
        }
    }
    // Blocks: the worst share of unchanged pixels among those with enough of them to judge
    // by, and the block with the most of them (where a test can make a stale patch of its own).
    long worst = 0, worst_x = 0, worst_y = 0, busiest = -1, busiest_x = 0, busiest_y = 0;
    for (long by = 0; by + Block <= height; by += Block) {
        for (long bx = 0; bx + Block <= width; bx += Block) {
            long c = 0, u = 0;
            for (long y = by; y < by + Block; ++y) {
                for (long x = bx; x < bx + Block; ++x) {
                    const size_t at = ((size_t)y * (size_t)width + (size_t)x) * 3;
                    if (!exempt(first + at)) {
                        ++c;
                        u += memcmp(first + at, second + at, 3) == 0;
                    }
                }
            }
            if (c > busiest) {
                busiest = c, busiest_x = bx, busiest_y = by;
            }
            if (c >= BlockCandidates && 100 * u / c > worst) {
                worst = 100 * u / c, worst_x = bx, worst_y = by;
            }
        }
    }
    const double share = candidates > 0 ? 100.0 * (double)unchanged / (double)candidates : 0;
    printf("candidates=%ld\nunchanged=%ld\nshare=%.3f\n", candidates, unchanged, share);
    printf("longest-run=%ld at %ld,%ld\n", longest_run, run_x, run_y);
    printf("worst-block=%ld at %ld,%ld\n", worst, worst_x, worst_y);
    printf("busiest-block=%ld,%ld\n", busiest_x, busiest_y);
    free(first);
    free(second);
    return share <= max_share && worst < max_block ? 0 : 1;
}
