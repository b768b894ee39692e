#!/usr/bin/env python3
"""Writes the page's service worker from its template: the page's files and a
version that is a hash of their contents, so that any change to any file
makes a new worker. The site then holds those files and the worker alone:
anything else in it (what an earlier build put there) is removed.

usage: stamp_service_worker.py TEMPLATE SITE OUTPUT FILE...
(FILE: a path inside SITE; the site's root, './', is index.html.)"""

import hashlib
import json
import os
import sys


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    template, site, output, names = argv[1], argv[2], argv[3], argv[4:]
    digest = hashlib.sha256()
    for name in names:
        path = os.path.join(site, 'index.html' if name == './' else name)
        try:
            with open(path, 'rb') as file:
                contents = file.read()
        except OSError as error:
            sys.stderr.write(f'stamp_service_worker.py: cannot read {path}: {error.strerror}\n')
            return 1
        digest.update(name.encode() + b'\0' + hashlib.sha256(contents).digest())
    with open(template, encoding='utf-8') as file:
        text = file.read()
    text = text.replace('@VERSION@', digest.hexdigest()[:16]).replace('@FILES@', json.dumps(names))
    # The worker's comment lines stay in its template.
    text = ''.join(line for line in text.splitlines(keepends=True) if not line.lstrip().startswith('//'))
    with open(output + '.new', 'w', encoding='utf-8') as file:
        file.write(text)
    os.replace(output + '.new', output)
    site_files = {'index.html' if name == './' else name for name in names} | {os.path.basename(output)}
    for entry in os.listdir(site):
        path = os.path.join(site, entry)
        if entry not in site_files and os.path.isfile(path):
            os.remove(path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
