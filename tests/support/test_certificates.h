// Certificates made by the tests for their HTTPS servers: a certificate authority of their
// own, server identities it signs, and a scoped SSL_CERT_FILE that makes the program trust
// it. Keys are P-256, made fresh in every test process; nothing is read from the system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

class TestCertificateAuthority {
  public:
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // A PEM file holding the authority's certificate (removed with the object).
    const std::string& bundle_path() const { return bundle_path_; }

    // A server context whose certificate this authority signed for the given names
    // (DNS names, or IP addresses such as 127.0.0.1). The caller owns it (SSL_CTX_free).
    SSL_CTX* make_server_context(const std::vector<std::string>& names) const;

    // The authority that the test process trusts through ScopedTrustedBundle.
    static const TestCertificateAuthority& shared();

  private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string bundle_path_;
};

// Sets SSL_CERT_FILE to a bundle for its life and puts the previous value back after.
class ScopedTrustedBundle {
  public:
    explicit ScopedTrustedBundle(const std::string& bundle_path);
    ~ScopedTrustedBundle();
    ScopedTrustedBundle(const ScopedTrustedBundle&) = delete;
    ScopedTrustedBundle& operator=(const ScopedTrustedBundle&) = delete;

  private:
    std::optional<std::string> previous_;
};
