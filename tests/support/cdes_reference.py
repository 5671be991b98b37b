#!/usr/bin/env python3
"""Reference model of the CDes block cipher, for the unit tests.

Usage: cdes_reference.py KEY MODE INPUT [KEY MODE INPUT ...]

KEY and INPUT are hexadecimal byte strings (either may be empty), MODE is
"encrypt" or "decrypt". For each triple one line is printed: the hexadecimal
output, or "fail" when the cipher refuses the call (an empty input).

The cipher is DES built from the FIPS 46-3 tables, but bits are numbered
least significant first within each byte (also for the S-box outputs) and
the halves are not exchanged before the final permutation. A key longer
than 8 bytes selects two-key triple mode (E1 D2 E1); only 16 key bytes
count. The key is a C string for the cipher, so it ends at its first zero
byte.

The same tables with standard bit numbering and the final exchange give
standard DES; the script checks itself against a published standard DES
vector before it answers, so a mistyped table cannot go unnoticed.
"""

import sys

IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
      62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
      57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
      61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]

FP = [40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
      38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
      36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
      34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25]

E = [32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13,
     12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
     24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1]

P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
     2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]

PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
       10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
       63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
       14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]

PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10,
       23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
       41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
       44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]

SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]

SBOXES = [
    [14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7,
     0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0,
     15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13],
    [15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10,
     3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15,
     13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9],
    [10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8,
     13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7,
     1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12],
    [7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15,
     13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4,
     3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14],
    [2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9,
     14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14,
     11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3],
    [12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11,
     10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6,
     4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13],
    [4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1,
     13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2,
     6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12],
    [13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7,
     1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8,
     2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11],
]


class BitOrder:
    """How a value's bits are numbered: least significant first (the
    cipher's own order) or most significant first (standard DES)."""

    def __init__(self, lsb_first):
        self.lsb_first = lsb_first

    def positions(self, width):
        return list(range(width)) if self.lsb_first else list(reversed(range(width)))

    def bits(self, value, width):
        return [(value >> p) & 1 for p in self.positions(width)]

    def bytes_to_bits(self, data):
        return [bit for byte in data for bit in self.bits(byte, 8)]

    def bits_to_bytes(self, bits):
        return bytes(sum(bit << p for p, bit in zip(self.positions(8), bits[start:start + 8]))
                     for start in range(0, len(bits), 8))


OWN_ORDER = BitOrder(lsb_first=True)
STANDARD_ORDER = BitOrder(lsb_first=False)


def permute(bits, table):
    return [bits[position - 1] for position in table]


def xor(a, b):
    return [x ^ y for x, y in zip(a, b)]


def round_keys(key8, order):
    selected = permute(order.bytes_to_bits(key8), PC1)
    c, d = selected[:28], selected[28:]
    keys = []
    for shift in SHIFTS:
        c = c[shift:] + c[:shift]
        d = d[shift:] + d[:shift]
        keys.append(permute(c + d, PC2))
    return keys


def feistel(half, key, order):
    mixed = xor(permute(half, E), key)
    out = []
    for box in range(8):
        group = mixed[6 * box:6 * box + 6]
        row = 2 * group[0] + group[5]
        column = 8 * group[1] + 4 * group[2] + 2 * group[3] + group[4]
        out += order.bits(SBOXES[box][16 * row + column], 4)
    return permute(out, P)


def crypt_block(block, keys, decrypt, order, exchange_halves):
    """One 8-byte block. The decryption rounds undo the cipher's own
    encryption, which keeps the halves; exchange_halves serves only the
    standard DES encryption of the self-check."""
    bits = permute(order.bytes_to_bits(block), IP)
    left, right = bits[:32], bits[32:]
    if decrypt:
        for key in reversed(keys):
            left, right = xor(feistel(left, key, order), right), left
    else:
        for key in keys:
            left, right = right, xor(feistel(right, key, order), left)
    joined = right + left if exchange_halves else left + right
    return order.bits_to_bytes(permute(joined, FP))


def own_block(block, keys, decrypt):
    return crypt_block(block, keys, decrypt, OWN_ORDER, exchange_halves=False)


def cipher(key, data, decrypt):
    if not data:
        return None
    triple = len(key) > 8
    key = key.split(b"\0", 1)[0][:16].ljust(16, b"\0")
    first = round_keys(key[:8], OWN_ORDER)
    second = round_keys(key[8:], OWN_ORDER)
    padded = data + bytes(-len(data) % 8)
    out = bytearray()
    for start in range(0, len(padded), 8):
        block = own_block(padded[start:start + 8], first, decrypt)
        if triple:
            block = own_block(block, second, not decrypt)
            block = own_block(block, first, decrypt)
        out += block
    return bytes(out)


def check_tables():
    # FIPS 46 worked example: key 133457799BBCDFF1, plaintext 0123456789ABCDEF.
    key = bytes.fromhex("133457799bbcdff1")
    keys = round_keys(key, STANDARD_ORDER)
    block = crypt_block(bytes.fromhex("0123456789abcdef"), keys, False,
                        STANDARD_ORDER, exchange_halves=True)
    if block != bytes.fromhex("85e813540f0ab405"):
        sys.exit("cdes_reference: the DES tables do not reproduce standard DES")


def main(argv):
    if len(argv) < 3 or len(argv) % 3 != 0:
        sys.exit(__doc__)
    check_tables()
    for index in range(0, len(argv), 3):
        key_hex, mode, data_hex = argv[index:index + 3]
        if mode not in ("encrypt", "decrypt"):
            sys.exit("cdes_reference: mode must be encrypt or decrypt, not " + mode)
        result = cipher(bytes.fromhex(key_hex), bytes.fromhex(data_hex), mode == "decrypt")
        print("fail" if result is None else result.hex())


if __name__ == "__main__":
    main(sys.argv[1:])
