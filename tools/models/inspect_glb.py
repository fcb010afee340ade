#!/usr/bin/env python3
"""Prints a .glb's node tree, skins and animations (a quick check after making a model again).

    python3 tools/models/inspect_glb.py assets/models/rider.glb
"""
import json
import struct
import sys


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, _ = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise SystemExit(f"{path}: not a glTF 2 binary")
    length, kind = struct.unpack_from("<I4s", data, 12)
    return json.loads(data[20:20 + length])


def main():
    for path in sys.argv[1:]:
        g = load(path)
        nodes = g.get("nodes", [])
        children = {c for n in nodes for c in n.get("children", [])}

        def show(i, depth):
            n = nodes[i]
            tags = []
            if "mesh" in n:
                tags.append("mesh")
            if "skin" in n:
                tags.append("skin")
            print("  " * depth + n.get("name", f"#{i}") + (f" [{', '.join(tags)}]" if tags else ""))
            for c in n.get("children", []):
                show(c, depth + 1)

        print(path)
        for i in range(len(nodes)):
            if i not in children:
                show(i, 1)
        for s in g.get("skins", []):
            print("  skin joints:", len(s["joints"]))
        anims = [a.get("name") for a in g.get("animations", [])]
        if anims:
            print("  animations:", ", ".join(anims))
        print("  materials:", ", ".join(m.get("name", "?") for m in g.get("materials", [])))


main()
