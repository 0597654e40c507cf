#pragma once

#include "KeychainIdentity.h"

#include <memory>
#include <string>
#include <vector>

// One keychain: a PEM file of certificates and private keys, in any order and
// mixed with other blocks and text. An identity is a certificate together
// with a private key of the same file whose public half is the certificate's;
// a certificate without its key is no identity. The file is read afresh for
// every request, so the object holds only where the keychain lives.
class Keychain
{
public:
    // Null when path names nothing this process can read as a regular file.
    static std::shared_ptr<Keychain> open(const std::string &path);

    const std::string &path() const { return m_path; }

    // The identities in the order of their certificates in the file. False
    // when the file cannot be read.
    bool identities(std::vector<KeychainIdentity> *found) const;

    // Removes, for each listed identity of this keychain, one block of its
    // certificate, and then the private keys that only the removed
    // certificates used; a key that a kept certificate still pairs with stays.
    // Everything else stays byte for byte. The file is rewritten atomically
    // (a temporary file renamed over it) with its mode and owner kept. Sets
    // *removed to the number of certificates removed; false when the file
    // could not be read or rewritten, and then it is unchanged.
    bool remove(const std::vector<KeychainIdentity> &items, int *removed) const;

private:
    explicit Keychain(std::string path);

    std::string m_path;
};
