#!/usr/bin/env python3
"""Copies one of the page's files into the site. A script loses its lines
that are comments alone (first non-blank characters "//"), which the browser
need not download; no script of the page has such a line inside a
multi-line string.

usage: copy_page_file.py SOURCE DESTINATION"""

import os
import sys


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, destination = argv[1:]
    with open(source, 'rb') as file:
        contents = file.read()
    if source.endswith('.js') or source.endswith('.js.in'):
        lines = contents.splitlines(keepends=True)
        contents = b''.join(line for line in lines if not line.lstrip().startswith(b'//'))
    with open(destination + '.new', 'wb') as file:
        file.write(contents)
    os.replace(destination + '.new', destination)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
