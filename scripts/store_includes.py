#!/usr/bin/env python3
"""Checks the include graph of desktop/store.

- The headers of the store include one another without a cycle.
- Desktop.h, the context every store procedure takes, pulls in no header
  that declares procedures over the context: those headers forward-declare
  TDesktop and include Desktop.h from their .cpp files, so pulling them into
  Desktop.h would close a circle.

With --units it also lists the circles of units (a .cpp with its .h), for
information. Exits 1 when a check fails.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"desktop/store/([A-Za-z0-9_]+\.h)"', re.M)
COMMENT = re.compile(r'//.*')


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def cycles(graph):
    """The strongly connected components with more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    store = os.path.join(root, 'desktop', 'store')
    files = sorted(f for f in os.listdir(store) if f.endswith(('.h', '.cpp')))
    includes = {f: set(INCLUDE.findall(read(os.path.join(store, f)))) for f in files}
    headers = {f: includes[f] for f in files if f.endswith('.h')}
    ok = True

    for component in cycles(headers):
        ok = False
        print('include cycle between store headers:', ' '.join(component))

    reached, todo = set(), ['Desktop.h']
    while todo:
        for h in headers.get(todo.pop(), ()):
            if h not in reached:
                reached.add(h)
                todo.append(h)
    for h in sorted(reached):
        if 'TDesktop' in COMMENT.sub('', read(os.path.join(store, h))):
            ok = False
            print('Desktop.h pulls in', h, 'which declares procedures over TDesktop: forward-declare instead')

    if '--units' in sys.argv:
        units = {}
        for f, deps in includes.items():
            unit = f.rsplit('.', 1)[0]
            units.setdefault(unit, set()).update(d[:-2] for d in deps if d[:-2] != unit)
        for component in cycles(units):
            print(f'circle of {len(component)} units:', ' '.join(component))

    if ok:
        print(f'store headers: {len(headers)}, no include cycle; Desktop.h pulls in {len(reached)}:',
              ' '.join(sorted(reached)))
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
