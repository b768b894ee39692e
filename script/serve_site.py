#!/usr/bin/env python3
"""Serves the page's site on 127.0.0.1 with Python's standard HTTP server
until Ctrl+C, printing its address once the port is taken; a port that
cannot be had (in use, or not the user's to take) is said in one line, and
the exit code is 1.

usage: serve_site.py FOLDER PORT"""

import errno
import functools
import http.server
import sys


def main(argv):
    if len(argv) != 3 or not argv[2].isdigit() or not 1 <= int(argv[2]) <= 65535:
        sys.stderr.write(__doc__)
        return 2
    folder, port = argv[1], int(argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            why = 'another program is using it; MIND_NUDGE_WEB_PORT chooses another'
        else:
            why = error.strerror or str(error)
        sys.stderr.write(f'script/web: cannot serve on 127.0.0.1:{port}: {why}\n')
        return 1
    print(f'Mind-Nudge is served at http://127.0.0.1:{port}/ (Ctrl+C stops)', flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
