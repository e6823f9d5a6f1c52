// Certificate trust for the HTTPS connections of the HTTP sessions. Peers are always
// verified: the system's trust store stays trusted, and a bundle named by the SSL_CERT_FILE
// environment variable (a test or demo CA, PEM) is trusted in addition to it.
#pragma once

// Installs the trust rules on a libcurl easy handle (passed as void* so that callers need
// no libcurl header): verification of the peer and of its host name on, and one store of
// trusted certificates shared by every connection. The store is built at the first TLS
// connection from the system's bundle and directory and the bundle SSL_CERT_FILE names, and
// built again only when SSL_CERT_FILE comes to name another file.
void apply_tls_trust(void* curl_easy_handle);
