#pragma once

#include "Keychain.h"
#include "KeychainIdentity.h"

#include <memory>
#include <vector>

// A search or deletion request over identities.
struct KeychainQuery
{
    // When set, only these identities are asked for; otherwise every one.
    bool hasItemList = false;
    std::vector<KeychainIdentity> itemList;
    // The keychains to search; empty means the default keychain.
    std::vector<std::shared_ptr<Keychain>> searchList;
};

// Searching and deleting identities over a list of keychains. Results are
// status codes: STATUS_OK, or why nothing was found or done.
class KeychainItems
{
public:
    static constexpr int STATUS_OK = 0;
    static constexpr int STATUS_ITEM_NOT_FOUND = 1;
    static constexpr int STATUS_IO_ERROR = 2;

    // Every identity the query asks for, in keychain and file order; not
    // found when there is none.
    static int copyMatching(const KeychainQuery &query, std::vector<KeychainIdentity> *result);
    // Deletes what copyMatching finds for the query, each keychain in one
    // rewrite; not found when there is nothing to delete.
    static int deleteMatching(const KeychainQuery &query);

private:
    static std::vector<std::shared_ptr<Keychain>> searchList(const KeychainQuery &query);
};
