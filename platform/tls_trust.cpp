#include "platform/tls_trust.h"

#include <curl/curl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string file_contents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void apply_tls_trust(void* curl_easy_handle) {
    CURL* easy = static_cast<CURL*>(curl_easy_handle);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const char* extra = std::getenv("SSL_CERT_FILE");
    if (extra == nullptr || *extra == '\0') return;
    // The system's bundle (libcurl's default CA file) followed by the extra one, handed over
    // as one blob; libcurl's default CA directory, where it has one, stays in use as well.
    char* system_bundle = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &system_bundle);
    std::string bundle = system_bundle ? file_contents(system_bundle) : std::string();
    bundle += "\n" + file_contents(extra);
    curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
}
