#!/usr/bin/env python3
"""Checks that the desktop program's window layers include only downwards.

desktop/ui is built in layers, each a library that links only the ones below:

  1. frame/, drag/, trees/, wizards/   the frame's controls, the drag service,
                                       the NE trees and tile grids, the dialogs
  2. views/, viewers/, webrecorder/    the views and the viewers they open
  3. everything else in desktop/ui     the main window, the view set, the
                                       program, the search window ...

A source of a layer that includes a header of a higher layer fails the check
(the link checks catch calls upwards; this catches the includes that would
make such calls easy). Test code (any folder named tests) builds the layers
together and is not checked. Exits 1 and names each offending include.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"desktop/ui/([^"]+)"', re.M)

LOWER = ('frame', 'drag', 'trees', 'wizards')
VIEWS = ('views', 'viewers', 'webrecorder')
NAMES = {1: 'the layers below the views', 2: 'the views', 3: 'the main window and the program'}


def layer(relative):
    """The layer of a path relative to desktop/ui."""
    top = relative.split('/', 1)[0] if '/' in relative else ''
    if top in LOWER:
        return 1
    if top in VIEWS:
        return 2
    return 3


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    ui = os.path.join(root, 'desktop', 'ui')
    failures = []
    for folder, dirs, files in os.walk(ui):
        dirs[:] = sorted(d for d in dirs if d != 'tests')
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, ui).replace(os.sep, '/')
            own = layer(relative)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if layer(included) > own:
                    failures.append(f'desktop/ui/{relative} ({NAMES[own]}) includes desktop/ui/{included} '
                                    f'({NAMES[layer(included)]})')
    for failure in failures:
        print(failure)
    if failures:
        print(f'{len(failures)} include(s) reach up a layer')
        return 1
    print('desktop/ui includes only downwards')
    return 0


if __name__ == '__main__':
    sys.exit(main())
