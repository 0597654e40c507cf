#pragma once

#include "KeychainIdentity.h"
#include "Sha1.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Keychain;

// The keychain, certificate and hex operations of the tool. Without a keychain
// (null) the searches and the deletion go to the default keychain.
class Utility
{
public:
    // One byte per match of "[0-9a-f]{1,2}" (any letter case), scanned from
    // the start: "0a:1b" and "0A1B" give 0A 1B, "abc" gives AB 0C.
    static Bytes DataFromHexadecimalString(const std::string &text);
    static std::shared_ptr<Keychain> OpenKeychainFromPath(const std::optional<std::string> &path);
    // Prints the identity count when the search succeeds; empty on failure.
    static std::vector<KeychainIdentity>
    GetIdentitiesInKeyChain(const std::shared_ptr<Keychain> &keychain);
    static std::shared_ptr<X509> GetCertificateFromIdentity(const KeychainIdentity *identity);
    // The SHA-1 digest of the certificate's DER encoding.
    static std::optional<Bytes> GetSHA1FromCertificate(const X509 *certificate);
    // Deletes all the identities in one request; prints how many the request
    // found. True when the deletion succeeded.
    static bool DeleteIdentityFromKeychain(const std::vector<KeychainIdentity> &identities,
                                           const std::shared_ptr<Keychain> &keychain);
};
