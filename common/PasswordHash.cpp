/*
 * Hashes the bytes once, at construction; getHexString only formats the stored digest.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>

PasswordHash::PasswordHash(const QByteArray &data)
    : digest(QCryptographicHash::hash(data, QCryptographicHash::Md5))
{
}

QByteArray PasswordHash::getHexString() const
{
    return digest.toHex();
}
