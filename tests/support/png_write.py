#!/usr/bin/env python3
"""A small PNG writer and reader for the image tests, independent of libpng.

  png_write.py write OUT WIDTH HEIGHT COLOR_TYPE BIT_DEPTH INTERLACE SAMPLES
               [--plte HEX] [--trns HEX]
      SAMPLES: comma-separated sample values, row by row, every channel of a
      pixel in PNG order (palette images: one index a pixel). INTERLACE 1
      writes Adam7. --plte and --trns give those chunks' bytes in hex.
  png_write.py read IN
      Prints "WIDTH HEIGHT COLOR_TYPE BIT_DEPTH" and then the unfiltered
      pixel bytes in hex (8-bit, non-interlaced files only).
Several commands may be given in one run, separated by "+" (one interpreter
start instead of one per file).

Only zlib and struct: what it writes and reads does not depend on the code
under test.
"""

import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Adam7 passes: x start, y start, x step, y step.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, bit_depth):
    """One scanline's samples packed at bit_depth, with filter type 0 first."""
    if bit_depth == 16:
        return b"\0" + b"".join(struct.pack(">H", s) for s in samples)
    if bit_depth == 8:
        return b"\0" + bytes(samples)
    out = bytearray()
    per_byte = 8 // bit_depth
    for start in range(0, len(samples), per_byte):
        byte = 0
        group = samples[start:start + per_byte]
        for i, sample in enumerate(group):
            byte |= sample << (8 - bit_depth * (i + 1))
        out.append(byte)
    return b"\0" + bytes(out)


def scanlines(pixels, width, height, bit_depth, interlace):
    """pixels: rows of pixels, each pixel a list of samples."""
    def flat(row):
        return [s for pixel in row for s in pixel]

    if not interlace:
        return b"".join(pack_row(flat(row), bit_depth) for row in pixels)
    out = b""
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, height, dy):
            row = [pixels[y][x] for x in range(x0, width, dx)]
            if row:
                out += pack_row(flat(row), bit_depth)
    return out


def write(args):
    path, width, height, color_type, bit_depth, interlace, samples = args[:7]
    width, height = int(width), int(height)
    color_type, bit_depth, interlace = int(color_type), int(bit_depth), int(interlace)
    options = dict(zip(args[7::2], args[8::2]))
    values = [int(v) for v in samples.split(",")] if samples else []
    channels = CHANNELS[color_type]
    pixels = [[values[(y * width + x) * channels:(y * width + x + 1) * channels]
               for x in range(width)] for y in range(height)]
    header = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if "--plte" in options:
        data += chunk(b"PLTE", bytes.fromhex(options["--plte"]))
    if "--trns" in options:
        data += chunk(b"tRNS", bytes.fromhex(options["--trns"]))
    raw = scanlines(pixels, width, height, bit_depth, interlace)
    data += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    previous = bytearray(stride)
    out = bytearray()
    position = 0
    for _ in range(height):
        kind = raw[position]
        line = bytearray(raw[position + 1:position + 1 + stride])
        position += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, upper_left)][kind]
            line[i] = (line[i] + predictor) & 0xFF
        out += line
        previous = line
    return bytes(out)


def read(args):
    with open(args[0], "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG file")
    position = 8
    idat = b""
    header = None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        crc = struct.unpack(">I", data[position + 8 + length:position + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            sys.exit("bad CRC in " + kind.decode("latin-1"))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, bit_depth, color_type, _, _, interlace = header
    if bit_depth != 8 or interlace:
        sys.exit("only 8-bit non-interlaced files are read")
    pixels = unfilter(zlib.decompress(idat), width, height, CHANNELS[color_type])
    print(width, height, color_type, bit_depth)
    print(pixels.hex())


def main(argv):
    command = []
    for arg in argv + ["+"]:
        if arg != "+":
            command.append(arg)
            continue
        {"write": write, "read": read}[command[0]](command[1:])
        command = []


if __name__ == "__main__":
    main(sys.argv[1:])
