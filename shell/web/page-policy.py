#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the one Content-Security-Policy the page needs, and writes it to POLICY: its inline
scripts and style allowed by their SHA-256 hashes, WebAssembly compiled, data: pictures (the
logo and the icon), and nothing else.
    page-policy.py PAGE POLICY"""
import base64
import hashlib
import re
import sys


def policy(page):
    def hashes(tag):
        found = re.findall(rf"<{tag}>(.*?)</{tag}>", page, re.S)
        if not found:
            sys.exit(f"page-policy: the page has no inline <{tag}>")
        return " ".join(
            "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
            for text in found)

    return (f"default-src 'none'; script-src {hashes('script')} 'wasm-unsafe-eval'; "
            f"style-src {hashes('style')}; img-src data:")


def main():
    page, out = sys.argv[1:]
    with open(page, encoding="utf-8") as file:
        text = policy(file.read())
    with open(out, "w", encoding="utf-8") as file:
        file.write(text + "\n")
    print(f"the page's Content-Security-Policy: {text}")


if __name__ == "__main__":
    main()
