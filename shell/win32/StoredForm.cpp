// SPDX-License-Identifier: MIT
// Form1's stored layout and texts, read from the program's resources (Unit1.rc).
#include "shell/win32/StoredForm.h"

#include "shell/win32/Resource.h"

#include <cstring>
#include <stdexcept>

namespace {

// Returns a copy of the string resource, or an empty string when there is none; the caller decides
// whether that is an error.
std::wstring LoadText(HINSTANCE instance, UINT id) {
    // With no buffer, LoadString points into the resource itself (not 0-terminated).
    const wchar_t* text = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

} // namespace

TStoredLayout LoadStoredLayout(HINSTANCE instance) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_FORM1), RT_RCDATA);
    const HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const void* words = loaded != nullptr ? LockResource(loaded) : nullptr;
    TStoredLayout layout;
    // Five words for the form and five for each of three children make 20, or 40 bytes; padding
    // would break the byte-for-byte copy below.
    static_assert(sizeof layout == 20 * sizeof(std::int16_t));
    // The null test goes first, so SizeofResource is only asked about a resource that was found.
    if (words == nullptr || SizeofResource(instance, found) != sizeof layout) {
        throw std::runtime_error("the window's stored layout is missing or damaged");
    }
    std::memcpy(&layout, words, sizeof layout);
    return layout;
}

TStoredTexts LoadStoredTexts(HINSTANCE instance) {
    TStoredTexts texts{
        LoadText(instance, IDS_FORM1_CAPTION), LoadText(instance, IDS_FORM1_FONT_FACE), {}};
    // Only these two are required: a memo line that fails to load becomes a blank line.
    if (texts.Caption.empty() || texts.FontFace.empty()) {
        throw std::runtime_error("the window's stored texts are missing");
    }
    for (UINT line = 0; line < IDS_MEMO1_LINE_COUNT; ++line) {
        // Breaks go between lines only: ids 16 to 22 give seven lines and six breaks.
        if (line > 0) {
            texts.Memo1Text += L"\r\n";
        }
        texts.Memo1Text += LoadText(instance, IDS_MEMO1_LINE1 + line);
    }
    return texts;
}
