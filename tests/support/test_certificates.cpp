/*
 * Builds a throwaway certificate authority with OpenSSL for HTTPS tests. The constructor makes a
 * P-256 key and a self-signed CA certificate, then writes that certificate as PEM to a temporary
 * file; the destructor deletes the file. make_server_context signs a fresh leaf certificate with
 * the CA key and pairs it with its own new key in a server SSL_CTX. shared() gives one
 * process-wide authority, built on first use. ScopedTrustedBundle points SSL_CERT_FILE at a bundle
 * while it lives, then restores the earlier value or unsets the variable.
 */
#include "tests/support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Lets unique_ptr free OpenSSL objects with their own free functions, so a throw from require
// still releases a half-built key or certificate.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Turns every OpenSSL failure into an exception prefixed "test certificate: ", so a broken setup
// fails the test instead of yielding a context that half works.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// Builds an extension from OpenSSL's text form, such as "critical,CA:TRUE", and appends it at the
// end of the list (-1). The context names both issuer and subject, so a value like "hash" can be
// computed from the certificate's key.
void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    require(extension != nullptr, "extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

Cert make_certificate(EVP_PKEY* key, const std::string& common_name, X509* issuer, long serial) {
    Cert cert(X509_new());
    // Version value 2 means X.509 v3, the version that carries extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Validity starts an hour in the past, so a verifier whose clock runs slightly behind still
    // accepts it. It ends 7 × 24 × 3600 = 604800 s from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                               0);
    // With no issuer the certificate names itself, which makes it self-signed. The result is
    // unsigned; callers add extensions first and sign last.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

}  // namespace

// Keeps the OpenSSL types out of the header, which declares only SSL_CTX.
struct TestCertificateAuthority::Keys {
    Key key;
    Cert cert;
};

// Signing comes after all three extensions because the signature covers them; an extension added
// after X509_sign would not be covered by it.
TestCertificateAuthority::TestCertificateAuthority() : keys_(std::make_unique<Keys>()) {
    keys_->key.reset(EVP_EC_gen("P-256"));
    require(keys_->key != nullptr, "key");
    keys_->cert = make_certificate(keys_->key.get(), "memegrid test CA", nullptr, 1);
    add_extension(keys_->cert.get(), keys_->cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(keys_->cert.get(), keys_->cert.get(), NID_key_usage,
                  "critical,keyCertSign,cRLSign");
    add_extension(keys_->cert.get(), keys_->cert.get(), NID_subject_key_identifier, "hash");
    require(X509_sign(keys_->cert.get(), keys_->key.get(), EVP_sha256()) > 0, "sign CA");

    // mkstemp fills in the six X's and creates the file exclusively, so concurrent test processes
    // get distinct bundle files.
    char path[] = "/tmp/memegrid-test-ca-XXXXXX";
    int fd = mkstemp(path);
    require(fd >= 0, "bundle file");
    // fdopen takes over the descriptor, so the single fclose closes both.
    FILE* file = fdopen(fd, "w");
    PEM_write_X509(file, keys_->cert.get());
    std::fclose(file);
    bundle_path_ = path;
}

// The shared() instance lives until process exit, so its bundle file stays for the whole run.
TestCertificateAuthority::~TestCertificateAuthority() {
    std::remove(bundle_path_.c_str());
}

SSL_CTX* TestCertificateAuthority::make_server_context(
    const std::vector<std::string>& names) const {
    // The counter is shared by every authority in the process. Leaf serials start at 101 and rise
    // by one per call, and they never collide with the CA's serial 1.
    static long serial = 100;
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "server key");
    Cert cert = make_certificate(key.get(), names.empty() ? "server" : names.front(),
                                 keys_->cert.get(), ++serial);
    std::string alt_names;
    for (const std::string& name : names) {
        bool address = name.find_first_not_of("0123456789.") == std::string::npos;
        alt_names += (alt_names.empty() ? "" : ",") + std::string(address ? "IP:" : "DNS:") + name;
    }
    // With no names there is no subject alternative name, and the CN falls back to "server".
    if (!alt_names.empty())
        add_extension(cert.get(), keys_->cert.get(), NID_subject_alt_name, alt_names);
    add_extension(cert.get(), keys_->cert.get(), NID_ext_key_usage, "serverAuth");
    // Signed with the CA's key, not the server's key, so a client trusting the bundle accepts it.
    require(X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) > 0, "sign server");

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    require(context != nullptr, "context");
    // The context takes its own references to the certificate and key, so the unique_ptrs freeing
    // theirs on return leave it usable.
    require(SSL_CTX_use_certificate(context, cert.get()) == 1, "use certificate");
    require(SSL_CTX_use_PrivateKey(context, key.get()) == 1, "use key");
    return context;
}

const TestCertificateAuthority& TestCertificateAuthority::shared() {
    static const TestCertificateAuthority authority;
    return authority;
}

ScopedTrustedBundle::ScopedTrustedBundle(const std::string& bundle_path) {
    // An empty optional means the variable was unset, so the destructor unsets it rather than
    // setting it to an empty string.
    if (const char* value = std::getenv("SSL_CERT_FILE")) previous_ = value;
    setenv("SSL_CERT_FILE", bundle_path.c_str(), 1);
}

ScopedTrustedBundle::~ScopedTrustedBundle() {
    if (previous_)
        setenv("SSL_CERT_FILE", previous_->c_str(), 1);
    else
        unsetenv("SSL_CERT_FILE");
}
