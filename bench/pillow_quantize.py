"""Maps PNG pictures to the fixed palette with Pillow's quantize, for bench/pack.sh
to time beside zendrel-pack at the same work: inside this one interpreter, each
run opens, decodes, converts to RGB and quantizes every picture, and the best of
RUNS runs is printed in seconds. The interpreter's start and `import PIL` come
before the first run and are not counted.

usage: pillow_quantize.py <palette.act> <none|floyd-steinberg> <runs> <in.png | @list.txt>...
"""
import os
import sys
import time

from PIL import Image


def pictures(inputs):
    for name in inputs:
        if not name.startswith("@"):
            yield name
            continue
        folder = os.path.dirname(name[1:])
        with open(name[1:]) as listed:
            for line in listed:
                if line.strip() and not line.startswith("empty "):
                    yield os.path.join(folder, line.strip())


def main():
    table, dither, runs, inputs = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    palette = Image.new("P", (1, 1))
    with open(table, "rb") as act:
        palette.putpalette(act.read(768))
    mode = Image.Dither.FLOYDSTEINBERG if dither == "floyd-steinberg" else Image.Dither.NONE
    paths = list(pictures(inputs))
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        for path in paths:
            with Image.open(path) as picture:
                picture.convert("RGB").quantize(palette=palette, dither=mode)
        best = min(best, time.perf_counter() - start)
    print(f"{best:.4f}")


if __name__ == "__main__":
    main()
