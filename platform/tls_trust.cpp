#include "platform/tls_trust.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>

namespace {

// libcurl has loaded the system's bundle into the context's store by the time it calls
// this; the extra bundle is added to the same store, so both are trusted.
CURLcode add_extra_bundle(CURL*, void* ssl_ctx, void*) {
    const char* bundle = std::getenv("SSL_CERT_FILE");
    if (bundle == nullptr || *bundle == '\0') return CURLE_OK;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
    // An unreadable bundle adds nothing; the system's store still decides.
    if (X509_STORE_load_file(store, bundle) != 1) ERR_clear_error();
    return CURLE_OK;
}

}  // namespace

void apply_tls_trust(void* curl_easy_handle) {
    CURL* easy = static_cast<CURL*>(curl_easy_handle);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, add_extra_bundle);
}
