#pragma once

#include <QSsl>

// The protocol floor of every TLS link of the system (console to agent and
// agent to agent): TLS 1.2 or later, with the library's default ciphers.
inline constexpr QSsl::SslProtocol LINK_TLS_PROTOCOL = QSsl::TlsV1_2OrLater;
