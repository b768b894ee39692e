#!/usr/bin/env python3
"""Puts one file of the page's site together from its sources, in their
order, made small: a script by Terser (given as TERSER: compressed and its
local names shortened; without it the lines that are comments alone are
left out), a style sheet without its comments,
indentation and blank lines. No style sheet of the page has "/*" in a string.
A script that opens with 'use strict' goes into a function of its own, where
that directive still holds: inside the scripts put together it would be a
string that does nothing.

usage: copy_page_file.py [--minify TERSER] DESTINATION SOURCE..."""

import os
import re
import subprocess
import sys


def without_comment_lines(script):
    lines = script.splitlines(keepends=True)
    return b''.join(line for line in lines if not line.lstrip().startswith(b'//'))


def asks_for_strict_mode(script):
    for line in script.splitlines():
        line = line.strip()
        if line and not line.startswith(b'//'):
            return line in (b"'use strict';", b'"use strict";')
    return False


def minified_script(script, terser):
    return subprocess.run([terser, '--compress', '--mangle'], input=script, check=True,
                          stdout=subprocess.PIPE).stdout


def minified_style(style):
    style = re.sub(rb'/\*.*?\*/', b'', style, flags=re.S)
    return b''.join(line.strip() + b'\n' for line in style.splitlines() if line.strip())


def main(argv):
    minifier = None
    if len(argv) > 1 and argv[1] == '--minify':
        minifier, argv = argv[2:3], argv[:1] + argv[3:]
    if len(argv) < 3 or (minifier is not None and len(minifier) != 1):
        sys.stderr.write(__doc__)
        return 2
    destination, sources = argv[1], argv[2:]
    contents = b''
    for source in sources:
        with open(source, 'rb') as file:
            text = file.read()
        if destination.endswith('.js') and asks_for_strict_mode(text):
            text = b'(() => {\n' + text + b'\n})();\n'
        contents += text if text.endswith(b'\n') or not text else text + b'\n'
    if destination.endswith('.js'):
        contents = (minified_script(contents, *minifier) if minifier
                    else without_comment_lines(contents))
    elif destination.endswith('.css'):
        contents = minified_style(contents)
    with open(destination + '.new', 'wb') as file:
        file.write(contents)
    os.replace(destination + '.new', destination)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
