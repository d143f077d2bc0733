// SPDX-License-Identifier: MIT
// Text from outside made safe to show: cut short, and escaped where it is not printable.
#include "shell/common/ShownText.h"

namespace skeinwell {

std::string Shown(std::string_view text) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string shown;
    // The cut counts bytes of the input, before escaping: 40 bytes that each become \xNN give 160
    // characters, and the dots make 163.
    for (const char c : text.substr(0, ShownBytes)) {
        // Where char is signed, bytes from 0x80 up are negative, and shifting one would index
        // outside Digits.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\\':
        case '\'':
            shown += '\\';
            shown += c;
            break;
        default:
            if (byte < 0x20 || byte >= 0x7f) {
                shown += "\\x";
                // High half first: an escape byte, 0x1b, gives Digits[1] and Digits[11], so it
                // shows as \x1b.
                shown += Digits[byte >> 4];
                shown += Digits[byte & 0xf];
            } else {
                shown += c;
            }
        }
    }
    if (text.size() > ShownBytes) {
        shown += "...";
    }
    return shown;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += Shown(text);
    quoted += '\'';
    return quoted;
}

} // namespace skeinwell
