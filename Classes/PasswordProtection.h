#pragma once

#include <string>

// Saved-account passwords at rest: AES-256-GCM under a per-device key that
// only this application can use, which the Java side holds (the platform key
// store on a device, a file of mode 0600 in the writable directory on the
// desktop). A protected value is kPasswordMarker followed by base64 of
// nonce (12 bytes), cipher text and tag (16 bytes); any other value is the
// plain text an earlier version stored.
constexpr const char* kPasswordMarker = "mpw1:";

// The protected form of password; "" when no device key is available.
std::string ProtectPassword(const std::string& password);
// The plain password of a stored value: a plain legacy value as it is; a
// protected one decrypted. False (plain left empty) for a tampered value, a
// malformed one, or one protected under another key.
bool UnprotectPassword(const std::string& stored, std::string& plain);
