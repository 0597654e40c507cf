/*
 * Wraps the keychain searches, certificate hashing and hex parsing of the tool. Searching and
 * deleting start from the same query helper, so the same keychain argument addresses the same
 * place in both. Failures come back as an empty, null or false result.
 */
#include "Utility.h"

#include "Keychain.h"
#include "KeychainItems.h"

#include <openssl/x509.h>

#include <iostream>
#include <regex>

namespace {

KeychainQuery identityQuery(const std::shared_ptr<Keychain> &keychain)
{
    KeychainQuery query;
    if (keychain)
        query.searchList.push_back(keychain);
    return query;
}

} // namespace

Bytes Utility::DataFromHexadecimalString(const std::string &text)
{
    static const std::regex hexPair("[0-9a-f]{1,2}", std::regex::icase);
    Bytes bytes;
    // Characters outside a match are skipped, so "a:1b" gives 0A 1B. A match has one or two hex
    // digits, at most FF, so stoul finds a number and the cast loses nothing.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hexPair);
         it != std::sregex_iterator(); ++it) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(it->str(), nullptr, 16)));
    }
    return bytes;
}

std::shared_ptr<Keychain> Utility::OpenKeychainFromPath(const std::optional<std::string> &path)
{
    if (!path)
        return nullptr;
    return Keychain::open(*path);
}

std::vector<KeychainIdentity>
Utility::GetIdentitiesInKeyChain(const std::shared_ptr<Keychain> &keychain)
{
    std::vector<KeychainIdentity> identities;
    if (KeychainItems::copyMatching(identityQuery(keychain), &identities) !=
        KeychainItems::STATUS_OK)
        return {};
    std::cout << "Keychain Identity Count = " << identities.size() << '\n';
    return identities;
}

std::shared_ptr<X509> Utility::GetCertificateFromIdentity(const KeychainIdentity *identity)
{
    if (identity == nullptr)
        return nullptr;
    return identity->certificate();
}

std::optional<Bytes> Utility::GetSHA1FromCertificate(const X509 *certificate)
{
    if (certificate == nullptr)
        return std::nullopt;
    unsigned char *der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, and it must be released with
    // OPENSSL_free once the bytes are copied.
    const int length = i2d_X509(certificate, &der);
    if (length <= 0)
        return std::nullopt;
    const Bytes data(der, der + length);
    OPENSSL_free(der);
    Bytes digest = sha1(data);
    // A failed hash arrives as an empty vector. Returning it would let it equal the empty digest
    // that text without hex digits decodes to.
    if (digest.size() != 20)
        return std::nullopt;
    return digest;
}

bool Utility::DeleteIdentityFromKeychain(const std::vector<KeychainIdentity> &identities,
                                         const std::shared_ptr<Keychain> &keychain)
{
    KeychainQuery query = identityQuery(keychain);
    query.hasItemList = true;
    query.itemList = identities;

    // This search supplies the printed count and stops the deletion if it fails; the deletion
    // itself runs on the query, not on this list.
    std::vector<KeychainIdentity> found;
    if (KeychainItems::copyMatching(query, &found) != KeychainItems::STATUS_OK)
        return false;
    // The search answers with a list (never with a single identity on its own).
    std::cout << "Deleting Identity Count = " << found.size() << '\n';
    return KeychainItems::deleteMatching(query) == KeychainItems::STATUS_OK;
}
