#pragma once

#include <QString>

#include <string>

// The settings of the TLS console server, read from "SSLServerSetting.ini"
// in the settings directory (created with the defaults when missing): the
// PEM files of the server identity, the cap on concurrent connections and
// the deadlines of a connection. A relative file name lies in the product's
// data directory, beside (not inside) the settings directory, so a settings
// export never carries the private key. A number below 1 falls back to its
// default.
struct SSLServerSettings
{
    static constexpr const char *SETTING_FILENAME = "SSLServerSetting.ini";
    static constexpr const char *SECTION_NAME = "SSL_SERVER_SETTING";
    static constexpr const char *DEFAULT_CERTIFICATE_FILE = "ConsoleServerCertificate.pem";
    static constexpr const char *DEFAULT_PRIVATE_KEY_FILE = "ConsoleServerPrivateKey.pem";
    static constexpr int DEFAULT_MAX_CONNECTIONS = 16;
    static constexpr int DEFAULT_HANDSHAKE_TIMEOUT_MS = 30000;
    static constexpr int DEFAULT_REQUEST_TIMEOUT_MS = 10000;
    static constexpr int DEFAULT_MAX_LOCAL_CONNECTIONS = 64;
    static constexpr int DEFAULT_MAX_LOCAL_CONNECTIONS_PER_USER = 16;

    QString certificatePath;
    QString privateKeyPath;
    int maxConnections = DEFAULT_MAX_CONNECTIONS;
    // From the accept to the end of the TLS handshake.
    int handshakeTimeoutMs = DEFAULT_HANDSHAKE_TIMEOUT_MS;
    // From the length field of a request to its last byte; for a
    // connection that is not logged on, from its handshake or accept or its
    // last reply to the end of its next request.
    int requestTimeoutMs = DEFAULT_REQUEST_TIMEOUT_MS;
    // The caps of each local console server (console and agent search).
    int maxLocalConnections = DEFAULT_MAX_LOCAL_CONNECTIONS;
    int maxLocalConnectionsPerUser = DEFAULT_MAX_LOCAL_CONNECTIONS_PER_USER;

    // The defaults, with the identity files in the product's data directory.
    static SSLServerSettings defaults();
    // The settings file's values over the defaults.
    static SSLServerSettings load();

    static QString resolvedPath(const std::string &value);
};
