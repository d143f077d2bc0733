// SPDX-License-Identifier: MIT
// Writes the window program's lines' colours from the core's table (its first DesignLineCount
// lines, which every program draws by default), one a line as RRGGBB, in the order they are
// stroked: the expected palette that the tests in every language read.
#include "animation/Lines.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: line-colours FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    for (std::size_t k = 0; k < skeinwell::DesignLineCount; ++k) {
        const skeinwell::TLine& line = skeinwell::Lines[k];
        std::fprintf(file, "%02X%02X%02X\n", skeinwell::RedOf(line.Color),
                     skeinwell::GreenOf(line.Color), skeinwell::BlueOf(line.Color));
    }
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
