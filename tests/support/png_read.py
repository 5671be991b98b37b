#!/usr/bin/env python3
"""Decodes a PNG file with nothing but zlib and struct, as a check on the
engine's PNG writing that shares no code with libpng.

usage: png_read.py FILE

Prints "WIDTH HEIGHT CHANNELS" (CHANNELS 3 for RGB, 4 for RGBA; grey and
palette images are widened to those), then one line per row, top row first,
with the row's bytes in lowercase hex. Exits 1 with one line on standard
error for a file it cannot decode: a bad signature, a chunk with a wrong
CRC, a truncated file, a kind of PNG it does not handle (bit depths other
than 8, interlacing).
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"

# Colour type -> samples per pixel as stored.
STORED_SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(Exception):
    pass


def read_chunks(data):
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG file (bad signature)")
    position = len(SIGNATURE)
    while position < len(data):
        if position + 8 > len(data):
            raise PngError("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body_end = position + 8 + length
        if body_end + 4 > len(data):
            raise PngError("truncated %s chunk" % kind.decode("latin-1"))
        body = data[position + 8:body_end]
        (crc,) = struct.unpack(">I", data[body_end:body_end + 4])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise PngError("CRC mismatch in %s chunk" % kind.decode("latin-1"))
        yield kind, body
        if kind == b"IEND":
            return
        position = body_end + 4
    raise PngError("no IEND chunk")


def paeth(left, up, upper_left):
    estimate = left + up - upper_left
    distance_left = abs(estimate - left)
    distance_up = abs(estimate - up)
    distance_upper_left = abs(estimate - upper_left)
    if distance_left <= distance_up and distance_left <= distance_upper_left:
        return left
    if distance_up <= distance_upper_left:
        return up
    return upper_left


def unfilter_row(kind, row, previous, stride):
    """Undoes one row's filter in place; `previous` is the unfiltered row above
    (zeros for the first row), `stride` the bytes per pixel."""
    if kind == 0:
        return
    for i in range(len(row)):
        left = row[i - stride] if i >= stride else 0
        up = previous[i]
        upper_left = previous[i - stride] if i >= stride else 0
        if kind == 1:
            predictor = left
        elif kind == 2:
            predictor = up
        elif kind == 3:
            predictor = (left + up) // 2
        elif kind == 4:
            predictor = paeth(left, up, upper_left)
        else:
            raise PngError("unknown filter type %d" % kind)
        row[i] = (row[i] + predictor) & 0xFF


def widen(row, colour_type, palette, transparency):
    """Stored samples to RGB or RGBA bytes."""
    if colour_type in (2, 6):
        return bytes(row)
    out = bytearray()
    if colour_type == 0:
        for grey in row:
            out += bytes((grey, grey, grey))
    elif colour_type == 4:
        for i in range(0, len(row), 2):
            out += bytes((row[i], row[i], row[i], row[i + 1]))
    else:
        for index in row:
            if 3 * index + 3 > len(palette):
                raise PngError("palette index %d out of range" % index)
            out += palette[3 * index:3 * index + 3]
            if transparency is not None:
                out.append(transparency[index] if index < len(transparency) else 255)
    return bytes(out)


def decode(data):
    header = None
    palette = b""
    transparency = None
    compressed = bytearray()
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if colour_type not in STORED_SAMPLES:
        raise PngError("unknown colour type %d" % colour_type)
    if depth != 8:
        raise PngError("bit depth %d is not handled" % depth)
    if interlace != 0:
        raise PngError("interlaced images are not handled")
    if colour_type == 3 and not palette:
        raise PngError("palette image without PLTE")
    try:
        raw = zlib.decompress(bytes(compressed))
    except zlib.error as error:
        raise PngError("bad image data: %s" % error)
    stride = STORED_SAMPLES[colour_type]
    row_bytes = width * stride
    if len(raw) < height * (row_bytes + 1):
        raise PngError("image data too short")
    previous = bytearray(row_bytes)
    rows = []
    for y in range(height):
        start = y * (row_bytes + 1)
        row = bytearray(raw[start + 1:start + 1 + row_bytes])
        unfilter_row(raw[start], row, previous, stride)
        rows.append(widen(row, colour_type, palette, transparency))
        previous = row
    has_alpha = colour_type in (4, 6) or (colour_type == 3 and transparency is not None)
    return width, height, 4 if has_alpha else 3, rows


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: png_read.py FILE\n")
        return 2
    try:
        with open(argv[1], "rb") as file:
            width, height, channels, rows = decode(file.read())
    except (OSError, PngError) as error:
        sys.stderr.write("png_read: %s: %s\n" % (argv[1], error))
        return 1
    lines = ["%d %d %d" % (width, height, channels)]
    lines += [row.hex() for row in rows]
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
