#pragma once

#include <cstddef>
#include <string>

// Saved-account passwords at rest: AES-256-GCM under a per-device key that
// only this application can use, which the Java side holds (the platform key
// store on a device, a file of mode 0600 in the writable directory on the
// desktop). A protected value is kPasswordMarker followed by base64 of
// nonce (12 bytes), cipher text and tag (16 bytes), with a fresh random nonce
// for every value; any other value is the plain text an earlier version
// stored (so a plain password that itself began with the marker would no
// longer read). Neither the key nor a password is ever logged.
constexpr const char* kPasswordMarker = "mpw1:";

// Wipes a string's bytes when it goes out of scope: it holds a key or a
// password that must not linger in freed memory.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : m_text(text) {}
    ~WipeOnExit() { Wipe(m_text); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

    static void Wipe(std::string& text);

private:
    std::string& m_text;
};

// A saved-account key: 32 bytes, wiped from memory when it goes out of scope.
// The key is asked of the Java side each time one is made (no copy is kept),
// so the key in use is always the one the Java side holds now: after its key
// is lost and replaced, values protected before simply stop reading.
class CPasswordKey {
public:
    static constexpr size_t kSize = 32;

    // The device key from the Java side; unusable when it has none (no JVM, no
    // key store, or a text that is not base64 of exactly kSize bytes).
    static CPasswordKey FromDevice();
    // raw: the key bytes; unusable unless there are exactly kSize of them.
    explicit CPasswordKey(const std::string& raw);
    ~CPasswordKey();
    CPasswordKey(const CPasswordKey&) = delete;
    CPasswordKey& operator=(const CPasswordKey&) = delete;

    bool IsUsable() const { return m_usable; }
    const unsigned char* Bytes() const { return m_bytes; }

private:
    unsigned char m_bytes[kSize] = {};
    bool m_usable = false;
};

// True when stored carries kPasswordMarker (it needs a key to read).
bool IsProtectedPassword(const std::string& stored);

// The protected form of password; "" when no device key is available.
std::string ProtectPassword(const std::string& password);
std::string ProtectPassword(const std::string& password, const CPasswordKey& key);
// The plain password of a stored value: a plain legacy value as it is; a
// protected one decrypted. False (plain left empty) for a tampered value, a
// malformed one, one protected under another key, or no usable key.
bool UnprotectPassword(const std::string& stored, std::string& plain);
bool UnprotectPassword(const std::string& stored, const CPasswordKey& key, std::string& plain);
