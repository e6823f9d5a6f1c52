// Certificate trust for the HTTPS connections of the HTTP sessions. Peers are always
// verified: the system's trust store stays trusted, and a bundle named by the SSL_CERT_FILE
// environment variable (a test or demo CA, PEM) is trusted in addition to it.
#pragma once

// Installs the trust rules on a libcurl easy handle (passed as void* so that callers need
// no libcurl header): verification of the peer and of its host name on, and the system's
// bundle together with the one SSL_CERT_FILE names, read afresh for every transfer.
void apply_tls_trust(void* curl_easy_handle);
