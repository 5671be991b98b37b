#!/usr/bin/env python3
"""Compares screenshots with reference pictures, within a small tolerance.

usage: png_compare.py [--channel-tolerance N] [--max-share S] REFERENCE ACTUAL
                      [REFERENCE ACTUAL ...]

A pixel differs when one of its channels differs by more than N (default 24)
and its colour is not within N of the range that the other picture's pixels
next to it (one step, diagonals included) span, both ways round: an edge
that rounding put a fraction of a pixel further (another compiler's
arithmetic, a sanitized build) shades its pixels between the same colours,
a wrong screen does not. A pair matches while at most the share S (default 0.003) of its
pixels differ: font smoothing may still change a few, a wrong screen changes
many. Pictures of other sizes never match. Prints one line per
pair and exits 1 when a pair does not match or cannot be read, 2 for a usage
error. Reads PNGs with png_read.py, which shares no code with the engine.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_read  # noqa: E402


def load(path):
    with open(path, "rb") as file:
        return png_read.decode(file.read())


def pixel(rows, channels, x, y):
    return rows[y][x * channels:x * channels + 3]


def close(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


# True when each channel of `colour` lies within the range (widened by the
# tolerance) that the pixels of `rows` at most one step from (x, y) span: an
# edge pixel shaded between its neighbours' colours.
def within_neighbours(rows, channels, width, height, x, y, colour, tolerance):
    low, high = [255] * 3, [0] * 3
    for ny in range(max(0, y - 1), min(height, y + 2)):
        for nx in range(max(0, x - 1), min(width, x + 2)):
            for k, value in enumerate(pixel(rows, channels, nx, ny)):
                low[k], high[k] = min(low[k], value), max(high[k], value)
    return all(low[k] - tolerance <= colour[k] <= high[k] + tolerance for k in range(3))


def differing_pixels(reference, actual, tolerance):
    width, height, channels_a, rows_a = reference
    _, _, channels_b, rows_b = actual
    count = 0
    for y in range(height):
        for x in range(width):
            a = pixel(rows_a, channels_a, x, y)
            b = pixel(rows_b, channels_b, x, y)
            if close(a, b, tolerance):
                continue
            # Either side's edge may be the one that moved.
            if within_neighbours(rows_b, channels_b, width, height, x, y, a, tolerance) and \
                    within_neighbours(rows_a, channels_a, width, height, x, y, b, tolerance):
                continue
            count += 1
    return count


def compare(reference_path, actual_path, tolerance, max_share):
    try:
        reference, actual = load(reference_path), load(actual_path)
    except (OSError, png_read.PngError) as error:
        return False, "cannot read: %s" % error
    if reference[:2] != actual[:2]:
        return False, "size %dx%d, the reference is %dx%d" % (actual[0], actual[1], reference[0],
                                                              reference[1])
    pixels = reference[0] * reference[1]
    differ = differing_pixels(reference, actual, tolerance)
    share = differ / pixels
    return share <= max_share, "%d of %d pixels differ (%.3f%%, at most %.3f%%)" % (
        differ, pixels, 100 * share, 100 * max_share)


def main(argv):
    tolerance, max_share = 24, 0.003
    args = argv[1:]
    try:
        while args and args[0].startswith("--"):
            if args[0] == "--channel-tolerance":
                tolerance = int(args[1])
            elif args[0] == "--max-share":
                max_share = float(args[1])
            else:
                raise ValueError(args[0])
            args = args[2:]
    except (IndexError, ValueError):
        args = []
    if not args or len(args) % 2:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    failed = False
    for reference, actual in zip(args[0::2], args[1::2]):
        ok, text = compare(reference, actual, tolerance, max_share)
        print("%s %s: %s" % ("match" if ok else "MISMATCH", os.path.basename(actual), text))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
