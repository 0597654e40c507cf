/*
 * Answers queries by asking each keychain of the search list for its identities and filtering them
 * by the item list. Deletion runs the same search first and passes its result to the keychains in
 * turn, each of which picks out its own by path.
 */
#include "KeychainItems.h"

#include "DefaultKeychain.h"

#include <algorithm>

std::vector<std::shared_ptr<Keychain>> KeychainItems::searchList(const KeychainQuery &query)
{
    if (!query.searchList.empty())
        return query.searchList;
    std::vector<std::shared_ptr<Keychain>> keychains;
    // A default keychain that cannot be opened leaves the list empty, which copyMatching() reports
    // as STATUS_IO_ERROR.
    if (std::shared_ptr<Keychain> keychain = Keychain::open(defaultKeychainPath()))
        keychains.push_back(keychain);
    return keychains;
}

int KeychainItems::copyMatching(const KeychainQuery &query, std::vector<KeychainIdentity> *result)
{
    result->clear();
    // Each listed identity stands for one entry: a certificate held twice is
    // two identities, and listing it once finds only one of them.
    std::vector<KeychainIdentity> wanted = query.itemList;
    bool readAny = false;
    for (const std::shared_ptr<Keychain> &keychain : searchList(query)) {
        std::vector<KeychainIdentity> found;
        if (!keychain || !keychain->identities(&found))
            continue;
        readAny = true;
        for (const KeychainIdentity &identity : found) {
            // With hasItemList set and an empty itemList nothing matches; the list is not taken as
            // a request for everything.
            if (query.hasItemList) {
                const auto it = std::find(wanted.begin(), wanted.end(), identity);
                if (it == wanted.end())
                    continue;
                wanted.erase(it);
            }
            result->push_back(identity);
        }
    }
    if (!result->empty())
        return STATUS_OK;
    return readAny ? STATUS_ITEM_NOT_FOUND : STATUS_IO_ERROR;
}

int KeychainItems::deleteMatching(const KeychainQuery &query)
{
    std::vector<KeychainIdentity> present;
    const int status = copyMatching(query, &present);
    if (status != STATUS_OK)
        return status;
    for (const std::shared_ptr<Keychain> &keychain : searchList(query)) {
        int removed = 0;
        // A failure ends the loop; keychains handled before it stay rewritten.
        if (keychain && !keychain->remove(present, &removed))
            return STATUS_IO_ERROR;
    }
    return STATUS_OK;
}
