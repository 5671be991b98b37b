#!/usr/bin/env python3
"""Compares screenshots with reference pictures, within a small tolerance.

usage: png_compare.py [--channel-tolerance N] [--max-share S] REFERENCE ACTUAL
                      [REFERENCE ACTUAL ...]

A pixel differs when one of its channels differs by more than N (default 24);
a pair matches while at most the share S (default 0.003) of its pixels
differ: font smoothing and rounding may move a few edge pixels, a wrong
screen moves many. Pictures of other sizes never match. Prints one line per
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


def differing_pixels(reference, actual, tolerance):
    _, _, channels_a, rows_a = reference
    _, _, channels_b, rows_b = actual
    count = 0
    for row_a, row_b in zip(rows_a, rows_b):
        for x in range(len(row_a) // channels_a):
            a = row_a[x * channels_a:x * channels_a + 3]
            b = row_b[x * channels_b:x * channels_b + 3]
            if any(abs(p - q) > tolerance for p, q in zip(a, b)):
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
