#!/usr/bin/env python3
"""The deepest stack a DOS program's calls can reach, from GCC's call graphs (-fcallgraph-info=su).

  stack_depth.py OUT.ld ROOT DIR...

Reads every .ci file under the DIRs, follows the calls from the function ROOT and writes
"STACK_DEPTH = N;" into OUT.ld, N being the most bytes of frames on any path, for the linker
script to check against the stack it gives; prints that path. A call through a pointer is taken as a call of the
deepest virtual function, as the program calls through pointers only there. A frame of unbounded
size or a recursion is an error: then no depth can be promised.
"""

import os
import re
import sys

NODE = re.compile(r'node: \{ title: "([^"]*)" label: "([^"]*)"')
EDGE = re.compile(r'edge: \{ sourcename: "([^"]*)" targetname: "([^"]*)"')
FRAME = re.compile(r"\\n(\d+) bytes \(([^)]*)\)")
INDIRECT = "__indirect_call"


def read_graphs(dirs):
    frames, labels, calls = {}, {}, {}
    for top in dirs:
        for folder, _, files in os.walk(top):
            for name in files:
                if not name.endswith(".ci"):
                    continue
                with open(os.path.join(folder, name)) as f:
                    text = f.read()
                for title, label in NODE.findall(text):
                    m = FRAME.search(label)
                    if m:  # defined here, with its frame; other nodes only name a callee
                        if "dynamic" in m.group(2) and "bounded" not in m.group(2):
                            sys.exit(f"stack_depth: {label.split(chr(92))[0]}: a frame of unbounded size")
                        frames[title] = int(m.group(1))
                        labels[title] = label
                for source, target in EDGE.findall(text):
                    calls.setdefault(source, set()).add(target)
    return frames, labels, calls


def main():
    out, root, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    frames, labels, calls = read_graphs(dirs)
    virtual = [t for t, label in labels.items() if label.startswith("virtual ")]
    depth, deepest_callee, path = {}, {}, []

    def deepest(title):
        if title in depth:
            return depth[title]
        if title in path:
            sys.exit("stack_depth: recursion through " + " -> ".join(path[path.index(title):] + [title]))
        path.append(title)
        below = 0
        for callee in sorted(calls.get(title, ())):
            targets = virtual if callee == INDIRECT else [callee]
            for t in sorted(targets):
                if deepest(t) > below:
                    below, deepest_callee[title] = deepest(t), t
        path.pop()
        # A function without a graph (the run-time's assembly) takes no more than a call's
        # return address; the margin in the linker script covers its pushes.
        depth[title] = frames.get(title, 4) + below
        return depth[title]

    if root not in frames:
        sys.exit(f"stack_depth: no call graph for {root}")
    total = deepest(root)
    print(f"stack_depth: {total} bytes on the deepest path:")
    at = root
    while at is not None:
        print(f"  {frames.get(at, 4):6}  {labels.get(at, at).split(chr(92))[0]}")
        at = deepest_callee.get(at)
    with open(out, "w") as f:
        f.write(f"/* The deepest path of calls from {root}, by stack_depth.py. */\n"
                f"STACK_DEPTH = {total};\n")


if __name__ == "__main__":
    main()
