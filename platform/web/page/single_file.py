#!/usr/bin/env python3
"""Puts the page in one HTML file that opens from the disk: the styles and the
scripts inline, the program's script (with its wasm inside) in place of
the served one, the icons as data: addresses, and no manifest or service
worker, which a file cannot have.

usage: single_file.py SITE PROGRAM_SCRIPT PAGE_SCRIPTS OUTPUT
(PAGE_SCRIPTS: the page's own scripts, those of the site's page.js after the
served program's script but the ones only a served page runs: its offline
part and the shared experiment.)"""

import base64
import os
import re
import sys


def read(path, mode='r'):
    with open(path, mode, **({} if 'b' in mode else {'encoding': 'utf-8'})) as file:
        return file.read()


def inline_script(text):
    # An inline script ends at the first "</script"; the scripts' own never do.
    return '<script>\n' + text.replace('</script', '<\\/script') + '\n</script>\n'


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    site, program_script, page_scripts, output = argv[1:]
    page = read(os.path.join(site, 'index.html'))
    page = re.sub(r'<link rel="manifest"[^>]*>\n?', '', page)
    page = re.sub(r'<link rel="stylesheet" href="([^"]+)">',
                  lambda match: '<style>\n' + read(os.path.join(site, match[1])) + '</style>', page)
    scripts = []

    def take_script(match):
        name = match[1]
        if name == 'page.js':
            scripts.extend([read(program_script), read(page_scripts)])
        else:
            scripts.append(read(os.path.join(site, name)))
        return ''

    # The deferred scripts run in their order once the document is read: inline, at its end.
    page = re.sub(r'<script src="([^"]+)" defer></script>\n?', take_script, page)

    def data_address(match):
        path = os.path.join(site, match[2])
        if not os.path.isfile(path):
            return match[0]
        encoded = base64.b64encode(read(path, 'rb')).decode('ascii')
        return f'{match[1]}="data:image/png;base64,{encoded}"'

    page = re.sub(r'\b(href|src)="([^":]+\.png)"', data_address, page)
    if '</body>' not in page:
        sys.stderr.write('single_file.py: index.html has no </body>\n')
        return 1
    page = page.replace('</body>', ''.join(inline_script(text) for text in scripts) + '</body>', 1)
    with open(output + '.new', 'w', encoding='utf-8') as file:
        file.write(page)
    os.replace(output + '.new', output)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
