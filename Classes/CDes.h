#pragma once

// The game's DES-based block cipher: the DES tables with bits numbered least
// significant first in each byte and no exchange of the halves before the
// final permutation, so its output is not standard DES and stored texts stay
// readable only with exactly this construction. Blocks of 8 bytes are
// ciphered independently (electronic code book). A key of up to 8 bytes
// gives single mode; 9 to 16 bytes two-key triple mode (encrypt with the
// first 8, decrypt with the next 8, encrypt with the first 8).
//
// The key schedule and the work bits are kept per thread, so threads may
// cipher at the same time.
class CDes {
public:
    // Ciphers length bytes of in into out, in decryption mode when decrypt is
    // true. The input is extended with zero bytes to a multiple of 8 and that
    // many bytes are written, so out must hold length rounded up to 8; out may
    // be in itself. key is a C string of which the first keyLength bytes (at
    // most 16, up to its terminator) are the key. False, with nothing
    // written, when a pointer is null, length is 0 or less or keyLength is
    // negative.
    static bool DES_Act(char* out, const char* in, long length, const char* key, int keyLength,
                        bool decrypt);

private:
    static constexpr int kKeyBytes = 16;
    using Bit = bool;
    using SubKeys = Bit[16][48];

    static void ByteToBit(Bit* bits, const char* bytes, int bitCount);
    static void BitToByte(char* bytes, const Bit* bits, int bitCount);
    static void Transform(Bit* out, const Bit* in, const unsigned char* table, int bitCount);
    static void Xor(Bit* target, const Bit* other, int bitCount);
    static void RotateL(Bit* bits, int bitCount, int shift);
    static void S_func(Bit out[32], const Bit in[48]);
    static void F_func(Bit half[32], const Bit subKey[48]);
    static void SetSubKey(SubKeys& subKeys, const char key[8]);
    static void SetKey(const char* key, int keyLength);
    static void myDES(char out[8], const char in[8], const SubKeys& subKeys, bool decrypt);
    static void CipherBlock(char block[8], bool decrypt);

    static thread_local Bit s_scratch[256];
    static thread_local SubKeys s_subKeys[2];
    static thread_local bool s_tripleMode;
    static thread_local char s_key[kKeyBytes];
    static thread_local Bit s_block[64];
    static thread_local Bit s_temp[32];
};
