// SPDX-License-Identifier: MIT
// Text from outside (an argument, the environment) made safe to show in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skeinwell {

// Its first ShownBytes bytes, then "..." where there were more, with every byte that is not
// printable ASCII, and the backslash and the single quote, written as an escape (\n, \t, \r,
// \\, \', \xNN): whatever it holds, it stays one short line and moves no terminal.
inline constexpr std::size_t ShownBytes = 40;
std::string Shown(std::string_view text);

// The same between single quotes.
std::string Quoted(std::string_view text);

} // namespace skeinwell
