/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and writes them out as PEM, to a file or a
 * string. A chain is built from the top: first a key and its self-signed certificate, then
 * certificates that name that pair as issuer. Key and Cert own their OpenSSL objects, while the
 * functions take raw pointers and only borrow them.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace mobrel_test {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

inline Key newKey() { return Key(EVP_EC_gen("P-256")); }

inline void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // Position -1 appends after the extensions already present. The certificate stores its own
    // copy, so this one still has to be freed here.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for key named cn, valid from notBefore to notAfter days from now. Self-signed
// CA when issuer is null; otherwise a server certificate signed by issuer with the subject
// alternative names san (e.g. "DNS:localhost,IP:127.0.0.1").
inline Cert newCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey,
                    const char* san, long notBefore = -1, long notAfter = 30) {
    // One counter for the whole process, so certificates from the same issuer never share a serial
    // number.
    static long serial = 1;
    Cert cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Offsets are in days, and the null time means now. The defaults give a certificate valid
    // since yesterday; a negative notAfter gives an expired one.
    X509_time_adj_ex(X509_getm_notBefore(cert.get()), notBefore, 0, nullptr);
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), notAfter, 0, nullptr);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                               -1, -1, 0);
    // The subject name must be complete by now, because a self-signed certificate copies it as its
    // issuer name.
    X509* signer = issuer == nullptr ? cert.get() : issuer;
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        addExtension(cert.get(), signer, NID_subject_alt_name, san);
    }
    // Signing comes last, since the signature covers every field and extension set above.
    X509_sign(cert.get(), issuerKey == nullptr ? key : issuerKey, EVP_sha256());
    return cert;
}

inline void writeCert(const std::string& path, X509* cert) {
    FILE* file = fopen(path.c_str(), "w");
    PEM_write_X509(file, cert);
    fclose(file);
}

// The PEM text of a certificate or of a private key (unencrypted PKCS #8), for servers that
// take them from memory.
inline std::string pemOf(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // data points into memory owned by the BIO, so the text is copied before the BIO, which this
    // function takes over, is freed.
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}
inline std::string certPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    return pemOf(bio);
}
inline std::string keyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return pemOf(bio);
}

} // namespace mobrel_test
