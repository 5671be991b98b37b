/*
 * Ciphers data in independent 8-byte blocks with a DES variant, on arrays holding one bit per
 * element. DES_Act turns the key into round keys, then sends each block through one pass of
 * sixteen rounds, or three passes for a long key. Schedules, mode flag and work arrays are
 * thread-local state: the key must be set before a block is ciphered, and the bit helpers reuse
 * one scratch array, so no result may stay there.
 */
#include "Classes/CDes.h"

#include <algorithm>
#include <cstring>

namespace {

// FIPS 46-3 tables, 1-based bit positions.
// clang-format off
const unsigned char kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// Inverse of the initial permutation: that table starts with 58, and here index 57 holds 1.
// Decryption needs this, because its initial permutation must undo the final one of encryption.
const unsigned char kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Makes eight groups of six from 32 bits: four bits of the half plus the neighbour on either side,
// wrapping from 32 to 1.
const unsigned char kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

const unsigned char kPermutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// No multiple of 8 occurs, and bits count from the lowest in a byte, so the top bit of each key
// byte has no effect.
const unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

const unsigned char kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, one full turn of a 28-bit key half.
const int kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

const char kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};
// clang-format on

} // namespace

thread_local CDes::Bit CDes::s_scratch[256];
// Index 0 holds the schedule of the first 8 key bytes, index 1 that of the next 8, which is
// current in triple mode only.
thread_local CDes::SubKeys CDes::s_subKeys[2];
thread_local bool CDes::s_tripleMode = false;
thread_local char CDes::s_key[kKeyBytes];
thread_local CDes::Bit CDes::s_block[64];
thread_local CDes::Bit CDes::s_temp[32];

bool CDes::DES_Act(char* out, const char* in, long length, const char* key, int keyLength,
                   bool decrypt) {
    if (!out || !in || !key || length <= 0 || keyLength < 0) return false;
    SetKey(key, keyLength);
    // A length of 13 takes two steps: the second copies 5 bytes into a zeroed block, and 16 bytes
    // are written in all. Working on the copy lets out be the same buffer as in.
    for (long offset = 0; offset < length; offset += 8) {
        char block[8] = {};
        std::memcpy(block, in + offset, std::min(8L, length - offset));
        CipherBlock(block, decrypt);
        std::memcpy(out + offset, block, sizeof block);
    }
    return true;
}

void CDes::CipherBlock(char block[8], bool decrypt) {
    myDES(block, block, s_subKeys[0], decrypt);
    if (!s_tripleMode) return;
    // The middle pass runs in the opposite direction. As the outer passes share a key, decryption
    // is the same sequence with each direction flipped.
    myDES(block, block, s_subKeys[1], !decrypt);
    myDES(block, block, s_subKeys[0], decrypt);
}

void CDes::SetKey(const char* key, int keyLength) {
    // Clearing first pads a short key with zero bytes and removes what an earlier, longer key
    // left.
    std::memset(s_key, 0, sizeof s_key);
    std::memcpy(s_key, key, strnlen(key, std::min(keyLength, kKeyBytes)));
    SetSubKey(s_subKeys[0], s_key);
    // The mode follows keyLength, not the number of bytes found before the terminator.
    s_tripleMode = keyLength > 8;
    if (s_tripleMode) SetSubKey(s_subKeys[1], s_key + 8);
}

void CDes::SetSubKey(SubKeys& subKeys, const char key[8]) {
    Bit keyBits[64];
    ByteToBit(keyBits, key, 64);
    Transform(keyBits, keyBits, kPermutedChoice1, 56);
    for (int round = 0; round < 16; ++round) {
        // The rotations accumulate, so the round keys must be made in order.
        RotateL(keyBits, 28, kShifts[round]);
        RotateL(keyBits + 28, 28, kShifts[round]);
        Transform(subKeys[round], keyBits, kPermutedChoice2, 48);
    }
}

void CDes::myDES(char out[8], const char in[8], const SubKeys& subKeys, bool decrypt) {
    Bit* left = s_block;
    Bit* right = s_block + 32;
    ByteToBit(s_block, in, 64);
    Transform(s_block, s_block, kInitialPermutation, 64);
    // Encryption leaves the old right half in left, and the old left half XORed with F of the
    // right in right. Decryption therefore applies F to left, combines it with right to regain the
    // old left half, and takes the round keys from last to first.
    if (decrypt) {
        for (int round = 15; round >= 0; --round) {
            std::copy_n(left, 32, s_temp);
            F_func(left, subKeys[round]);
            Xor(left, right, 32);
            std::copy_n(s_temp, 32, right);
        }
    } else {
        for (int round = 0; round < 16; ++round) {
            std::copy_n(right, 32, s_temp);
            F_func(right, subKeys[round]);
            Xor(right, left, 32);
            std::copy_n(s_temp, 32, left);
        }
    }
    // The halves go into the final permutation unexchanged, unlike standard DES.
    Transform(s_block, s_block, kFinalPermutation, 64);
    BitToByte(out, s_block, 64);
}

void CDes::F_func(Bit half[32], const Bit subKey[48]) {
    Bit expanded[48];
    Transform(expanded, half, kExpansion, 48);
    Xor(expanded, subKey, 48);
    S_func(half, expanded);
    Transform(half, half, kPermutation, 32);
}

void CDes::S_func(Bit out[32], const Bit in[48]) {
    for (int box = 0; box < 8; ++box) {
        const Bit* group = in + 6 * box;
        // The outer two bits pick the row, the inner four the column. Bits 1,0,1,1,0,1 give row 3
        // and column 6, which in the first box is 1, written lowest bit first as 1,0,0,0.
        int row = 2 * group[0] + group[5];
        int column = 8 * group[1] + 4 * group[2] + 2 * group[3] + group[4];
        ByteToBit(out + 4 * box, &kSBoxes[box][row][column], 4);
    }
}

void CDes::Transform(Bit* out, const Bit* in, const unsigned char* table, int bitCount) {
    // Gathering the result in s_scratch first lets out and in be the same array.
    for (int i = 0; i < bitCount; ++i)
        s_scratch[i] = in[table[i] - 1];
    std::copy_n(s_scratch, bitCount, out);
}

void CDes::Xor(Bit* target, const Bit* other, int bitCount) {
    for (int i = 0; i < bitCount; ++i)
        target[i] = target[i] != other[i];
}

void CDes::RotateL(Bit* bits, int bitCount, int shift) {
    std::copy_n(bits, shift, s_scratch);
    std::copy(bits + shift, bits + bitCount, bits);
    std::copy_n(s_scratch, shift, bits + bitCount - shift);
}

void CDes::ByteToBit(Bit* bits, const char* bytes, int bitCount) {
    for (int i = 0; i < bitCount; ++i)
        bits[i] = (static_cast<unsigned char>(bytes[i / 8]) >> (i % 8)) & 1;
}

void CDes::BitToByte(char* bytes, const Bit* bits, int bitCount) {
    // The bits are ORed in, so the bytes must start at zero.
    std::memset(bytes, 0, bitCount / 8);
    for (int i = 0; i < bitCount; ++i)
        bytes[i / 8] = static_cast<char>(bytes[i / 8] | bits[i] << (i % 8));
}
