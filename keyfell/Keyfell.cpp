/*
 * Deletes the identities whose certificate has the SHA-1 digest given on the command line. run
 * reads all options first, then collects the identities, compares their digests one by one and
 * hands the matches to Utility for a single deletion. Without a digest or a match it ends before
 * deleting. Results are only printed, as run returns no status.
 */
#include "Keyfell.h"

#include "Keychain.h"
#include "Utility.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

const char *usageLine()
{
    return "[Usage] Keyfell -Z {SHA1-of-Certificate} [-t keychain-path] [-h]";
}

void printHelp()
{
    std::cout << usageLine() << '\n';
}

void run(int argc, char *argv[])
{
    if (argc <= 0) {
        printHelp();
        return;
    }

    // Remembers which option still waits for its value. A further option name replaces it: "-t -Z
    // ab" leaves the keychain path unset and takes "ab" as the digest. When an option is repeated,
    // its last value wins.
    ParamState state = ParamState::None;
    std::optional<std::string> keychainPath;
    std::optional<std::string> digestText;
    bool help = false;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i] == nullptr ? std::string() : std::string(argv[i]);
        if (argument == "-t") {
            state = ParamState::KC;
        } else if (argument == "-Z") {
            state = ParamState::HASH;
        } else if (argument == "-h") {
            help = true;
        } else if (state == ParamState::HASH) {
            digestText = argument;
            state = ParamState::None;
        } else if (state == ParamState::KC) {
            keychainPath = argument;
            state = ParamState::None;
        }
    }
    if (help || !digestText) {
        printHelp();
        return;
    }

    // Text that does not decode to exactly 20 bytes matches no certificate, because the digests it
    // is compared with have that length.
    const Bytes digest = Utility::DataFromHexadecimalString(*digestText);
    if (keychainPath)
        std::cout << "Lookup Keychain : " << *keychainPath << '\n';
    const std::shared_ptr<Keychain> keychain = Utility::OpenKeychainFromPath(keychainPath);
    // A named keychain that cannot be opened is searched as an empty one: the
    // default keychain must not take its place.
    std::vector<KeychainIdentity> identities;
    if (!keychainPath || keychain)
        identities = Utility::GetIdentitiesInKeyChain(keychain);

    std::cout << "Check Certificate SHA1..\n";
    std::vector<KeychainIdentity> matched;
    for (const KeychainIdentity &identity : identities) {
        const std::shared_ptr<X509> certificate = Utility::GetCertificateFromIdentity(&identity);
        const std::optional<Bytes> certificateDigest =
            Utility::GetSHA1FromCertificate(certificate.get());
        if (!certificateDigest)
            continue;
        if (*certificateDigest == digest) {
            std::cout << "Mached!\n";
            matched.push_back(identity);
        } else {
            std::cout << "Not Matched\n";
        }
    }

    if (matched.empty()) {
        std::cout << "No Identity found.\n";
        return;
    }
    // A null keychain means the default one here: if a named keychain failed to open, the
    // identities stayed empty and the function has already returned.
    std::cout << (Utility::DeleteIdentityFromKeychain(matched, keychain) ? "Done.\n" : "Error.\n");
}
