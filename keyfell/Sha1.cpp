/*
 * Hashes a buffer with OpenSSL's one-shot digest call; an empty result tells the caller it failed.
 */
#include "Sha1.h"

#include <openssl/evp.h>

Bytes sha1(const Bytes &buffer)
{
    Bytes digest(20);
    unsigned int length = 0;
    if (EVP_Digest(buffer.data(), buffer.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        return Bytes();
    digest.resize(length);
    return digest;
}
