// Certificate trust for the HTTPS connections of the HTTP sessions. Peers are always
// verified: the system's trust store stays trusted, and a bundle named by the SSL_CERT_FILE
// environment variable (a test or demo CA, PEM) is trusted in addition to it.
#pragma once

// Installs the trust rules on a libcurl easy handle (passed as void* so that callers need
// no libcurl header). Verification of the peer and of its host name stays on.
void apply_tls_trust(void* curl_easy_handle);
