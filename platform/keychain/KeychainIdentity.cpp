/*
 * Stores an identity's keychain path, certificate text and decoded certificate, and compares
 * identities by the two strings alone, so copies decoded by different requests are equal.
 */
#include "KeychainIdentity.h"

#include <utility>

KeychainIdentity::KeychainIdentity(std::string keychainPath, std::string certificatePem,
                                   std::shared_ptr<X509> certificate)
    : m_keychainPath(std::move(keychainPath)), m_certificatePem(std::move(certificatePem)),
      m_certificate(std::move(certificate))
{
}

bool KeychainIdentity::operator==(const KeychainIdentity &other) const
{
    return m_keychainPath == other.m_keychainPath && m_certificatePem == other.m_certificatePem;
}
