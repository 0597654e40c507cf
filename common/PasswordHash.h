#pragma once

#include <QByteArray>

// The MD5 digest in which account passwords travel between the console and
// the agent: the bytes exactly as given, no salt.
class PasswordHash
{
public:
    explicit PasswordHash(const QByteArray &data);

    // The digest as 32 lower-case hexadecimal digits.
    QByteArray getHexString() const;

private:
    QByteArray digest;
};
