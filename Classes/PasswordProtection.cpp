/*
 * Encrypts saved passwords into marked text and decrypts them again. ProtectPassword gets a key,
 * Seal builds nonce, cipher text and tag in one string, and base64 and the marker go around it;
 * UnprotectPassword undoes these steps in reverse. The marker alone decides whether a stored value
 * is decrypted or returned as it stands. CPasswordKey and WipeOnExit clear key material on leaving
 * scope, and failures are reported as an empty string or false.
 */
#include "Classes/PasswordProtection.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>

#include "Classes/JavaCalls.h"
#include "engine/base/Log.h"

namespace {

constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
const size_t kMarkerLength = strlen(kPasswordMarker);

// Owns one OpenSSL context, so that every return path frees it; a copy would free it twice. get()
// is null when the allocation failed, which Seal and Open test first.
class CipherContext {
public:
    CipherContext() : m_context(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(m_context); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;

    EVP_CIPHER_CTX* get() const { return m_context; }

private:
    EVP_CIPHER_CTX* m_context;
};

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(&text[0]); }
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

bool IsBase64Digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

std::string EncodeBase64(const std::string& bytes) {
    // Four characters for every three bytes, rounded up, plus one for the zero EVP_EncodeBlock
    // writes behind the text. 36 bytes need 49, and the resize below cuts that to 48.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Padded base64 with nothing else in it (the OpenSSL decoder alone would
// also take white space and report padding as zero bytes).
bool DecodeBase64(const std::string& text, std::string& bytes) {
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return false;
    size_t padding = 0;
    // Counts at most two '=' signs; a third one, or one in the middle, fails the digit test below.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Digit(text[i])) return false;
    bytes.assign(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
    if (length < 0) return false;
    // The decoder counts padding as data: "QQ==" reports 3 bytes, and taking off 2 leaves the real
    // one.
    bytes.resize(static_cast<size_t>(length) - padding);
    return true;
}

// nonce | cipher text | tag of plain under key, with a fresh random nonce.
bool Seal(const CPasswordKey& key, const std::string& plain, std::string& sealed) {
    // The whole sealed size has to fit an int, the length type of the OpenSSL calls here and in
    // EncodeBase64.
    if (plain.size() > static_cast<size_t>(INT_MAX) - kNonceSize - kTagSize) return false;
    // Sized once, so the pointers below stay valid. GCM cipher text is as long as its plain text:
    // an 8-byte password gives 36 bytes, with the cipher text at 12 and the tag at 20.
    sealed.assign(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char* nonce = Bytes(sealed);
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + plain.size();
    CipherContext context;
    int length = 0;
    // The order matters: the nonce must be filled before the cipher is initialised with it, and
    // the tag exists only after EVP_EncryptFinal_ex. A failure can leave sealed partly filled, so
    // the caller must drop it.
    return context.get() && RAND_bytes(nonce, kNonceSize) == 1 &&
           EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Bytes(), nonce) == 1 &&
           EVP_EncryptUpdate(context.get(), cipher, &length, Bytes(plain),
                             static_cast<int>(plain.size())) == 1 &&
           EVP_EncryptFinal_ex(context.get(), cipher + length, &length) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

// The plain text of nonce | cipher text | tag; false when the tag does not
// match (a changed byte anywhere, or another key).
bool Open(const CPasswordKey& key, const std::string& sealed, std::string& plain) {
    // Keeps the subtraction below from wrapping. Exactly 28 bytes is valid: an empty password.
    if (sealed.size() < kNonceSize + kTagSize) return false;
    size_t cipherSize = sealed.size() - kNonceSize - kTagSize;
    const unsigned char* nonce = Bytes(sealed);
    const unsigned char* cipher = nonce + kNonceSize;
    const unsigned char* tag = cipher + cipherSize;
    plain.assign(cipherSize, '\0');
    CipherContext context;
    int length = 0;
    // EVP_DecryptFinal_ex compares the tag, so the tag has to be set before it.
    bool opened =
        context.get() &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Bytes(), nonce) == 1 &&
        EVP_DecryptUpdate(context.get(), Bytes(plain), &length, cipher,
                          static_cast<int>(cipherSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                            const_cast<unsigned char*>(tag)) == 1 &&
        EVP_DecryptFinal_ex(context.get(), Bytes(plain) + length, &length) == 1;
    // EVP_DecryptUpdate writes its output before the tag is checked, so text that failed the check
    // must not reach the caller.
    if (!opened) WipeOnExit::Wipe(plain);
    return opened;
}

} // namespace

void WipeOnExit::Wipe(std::string& text) {
    // OPENSSL_cleanse is not optimised away as a plain memset could be, and clear() alone would
    // leave the bytes in memory.
    if (!text.empty()) OPENSSL_cleanse(&text[0], text.size());
    text.clear();
}

// Each guard is declared right after its string and so wipes it before the string is destroyed,
// but only after the returned key has copied the bytes. A well-formed text has 44 characters, the
// base64 of 32 bytes.
CPasswordKey CPasswordKey::FromDevice() {
    std::string text = JH_GetSavedAccountKey();
    WipeOnExit wipeText(text);
    std::string raw;
    WipeOnExit wipeRaw(raw);
    if (!DecodeBase64(text, raw) || raw.size() != kSize) {
        // "" is the Java side saying it has no key; it said why itself.
        if (!text.empty())
            eng::log("%s", "[qvr] the saved-account key from the Java side is malformed");
        // raw may hold a partial or wrongly sized result; emptied, it makes the key below
        // unusable.
        WipeOnExit::Wipe(raw);
    }
    return CPasswordKey(raw);
}

CPasswordKey::CPasswordKey(const std::string& raw) {
    // Leaves m_usable false, which callers must test before they use Bytes().
    if (raw.size() != kSize) return;
    memcpy(m_bytes, raw.data(), kSize);
    m_usable = true;
}

CPasswordKey::~CPasswordKey() { OPENSSL_cleanse(m_bytes, kSize); }

// A value shorter than the marker, even an empty one, compares as unequal and counts as plain.
bool IsProtectedPassword(const std::string& stored) {
    return stored.compare(0, kMarkerLength, kPasswordMarker) == 0;
}

std::string ProtectPassword(const std::string& password) {
    return ProtectPassword(password, CPasswordKey::FromDevice());
}

// An empty password still gives the marker and 40 base64 characters, so "" can only mean failure.
std::string ProtectPassword(const std::string& password, const CPasswordKey& key) {
    if (!key.IsUsable()) return "";
    std::string sealed;
    if (!Seal(key, password, sealed)) return "";
    return kPasswordMarker + EncodeBase64(sealed);
}

bool UnprotectPassword(const std::string& stored, std::string& plain) {
    // A plain legacy value needs no key: the Java side is asked only for a
    // protected one.
    if (!IsProtectedPassword(stored))
        return UnprotectPassword(stored, CPasswordKey(std::string()), plain);
    return UnprotectPassword(stored, CPasswordKey::FromDevice(), plain);
}

bool UnprotectPassword(const std::string& stored, const CPasswordKey& key, std::string& plain) {
    // Cleared first so that each failing path leaves it empty. For the same reason plain must not
    // be the same string as stored, which is still read below.
    plain.clear();
    if (!IsProtectedPassword(stored)) {
        plain = stored;
        return true;
    }
    std::string sealed;
    if (!key.IsUsable() || !DecodeBase64(stored.substr(kMarkerLength), sealed)) return false;
    return Open(key, sealed, plain);
}
