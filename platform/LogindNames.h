#pragma once

#include <QString>

// The name, object and interface of logind's manager on the system bus.
namespace LogindNames {
inline const QString service = QStringLiteral("org.freedesktop.login1");
inline const QString path = QStringLiteral("/org/freedesktop/login1");
inline const QString interface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace LogindNames
