"""Maps PNG pictures to the fixed palette with Pillow's quantize, for bench/pack.sh
to time beside zendrel-pack at the same work: inside this one interpreter, for each
line read from standard input, it opens, decodes, converts to RGB and quantizes
every picture once, and prints that run's time in seconds. The interpreter's start
and `import PIL` come before the first run and are not counted; the caller takes
the runs in turn with its own and keeps the best.

usage: pillow_quantize.py <palette.act> <none|floyd-steinberg> <in.png | @list.txt>...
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
    table, dither, inputs = sys.argv[1], sys.argv[2], sys.argv[3:]
    palette = Image.new("P", (1, 1))
    with open(table, "rb") as act:
        palette.putpalette(act.read(768))
    mode = Image.Dither.FLOYDSTEINBERG if dither == "floyd-steinberg" else Image.Dither.NONE
    paths = list(pictures(inputs))
    for _ in sys.stdin:
        start = time.perf_counter()
        for path in paths:
            with Image.open(path) as picture:
                picture.convert("RGB").quantize(palette=palette, dither=mode)
        print(f"{time.perf_counter() - start:.4f}", flush=True)


if __name__ == "__main__":
    main()
