#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>

// One identity of a keychain: a certificate whose private key is in the same
// keychain file. It is known by its keychain and by the certificate's block
// as the file holds it, so a later request finds the same entry again.
class KeychainIdentity
{
public:
    KeychainIdentity(std::string keychainPath, std::string certificatePem,
                     std::shared_ptr<X509> certificate);

    const std::string &keychainPath() const { return m_keychainPath; }
    const std::string &certificatePem() const { return m_certificatePem; }
    // The decoded certificate; null when there is none.
    std::shared_ptr<X509> certificate() const { return m_certificate; }

    bool operator==(const KeychainIdentity &other) const;

private:
    std::string m_keychainPath;
    std::string m_certificatePem;
    std::shared_ptr<X509> m_certificate;
};
