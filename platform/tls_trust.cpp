#include "platform/tls_trust.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

// libcurl's own CA file and directory (the system's trust store), as a fresh handle has them.
struct SystemTrust {
    std::string file;
    std::string directory;
};

SystemTrust read_system_trust() {
    SystemTrust trust;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return trust;
    char* file = nullptr;
    char* directory = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &file);
    curl_easy_getinfo(easy, CURLINFO_CAPATH, &directory);
    if (file != nullptr) trust.file = file;
    if (directory != nullptr) trust.directory = directory;
    curl_easy_cleanup(easy);
    return trust;
}

// What libcurl would load for every connection, loaded once: the bundle parsed whole, the
// directory looked up by subject hash when a chain needs it. A file that cannot be read
// leaves the rest trusted. The flags are the ones libcurl gives its own stores.
Store build_store(const SystemTrust& system, const std::string& extra_file) {
    Store store(X509_STORE_new());
    if (!store) return store;
    if (!system.file.empty()) X509_STORE_load_file(store.get(), system.file.c_str());
    if (!system.directory.empty()) X509_STORE_load_path(store.get(), system.directory.c_str());
    if (!extra_file.empty()) X509_STORE_load_file(store.get(), extra_file.c_str());
    ERR_clear_error();
    X509_STORE_set_flags(store.get(), X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

class SharedTrust {
  public:
    // The store for a new connection, with a reference of its own for the caller.
    X509_STORE* acquire() {
        const char* named = std::getenv("SSL_CERT_FILE");
        const std::string extra_file = named != nullptr ? named : "";
        std::lock_guard<std::mutex> lock(mutex_);
        if (!store_ || extra_file != extra_file_) {
            static const SystemTrust system = read_system_trust();
            store_ = build_store(system, extra_file);
            extra_file_ = extra_file;
        }
        if (!store_ || X509_STORE_up_ref(store_.get()) != 1) return nullptr;
        return store_.get();
    }

  private:
    std::mutex mutex_;
    std::string extra_file_;
    Store store_;
};

SharedTrust& shared_trust() {
    static SharedTrust trust;
    return trust;
}

// Runs for every TLS connection, after libcurl has set up its context and before the
// handshake: the context takes the shared store in place of its own empty one.
CURLcode install_shared_store(CURL*, void* ssl_context, void*) {
    X509_STORE* store = shared_trust().acquire();
    if (store == nullptr) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(ssl_context), store);
    return CURLE_OK;
}

// The context libcurl hands to its callback is an OpenSSL one only with that back end.
bool curl_speaks_openssl() {
    static const bool openssl = [] {
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        return info != nullptr && info->ssl_version != nullptr &&
               std::string_view(info->ssl_version).starts_with("OpenSSL/");
    }();
    return openssl;
}

}  // namespace

void apply_tls_trust(void* curl_easy_handle) {
    CURL* easy = static_cast<CURL*>(curl_easy_handle);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // With another TLS back end libcurl keeps its own defaults: the system's store alone.
    if (!curl_speaks_openssl() ||
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, install_shared_store) != CURLE_OK)
        return;
    // libcurl loads nothing itself; everything it would load is in the shared store.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
}
