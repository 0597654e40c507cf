#pragma once

#include <string>

// The form in which account passwords are kept on disk. The console sends the
// MD5 hex digest of a password; the store keeps a salted PBKDF2-HMAC-SHA256 of
// that digest, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", so that the
// file's content no longer lets anyone log in. Files written before hold the
// bare 32-digit digest, which still matches until it is stored anew.

constexpr int STORED_PASSWORD_ITERATIONS = 100000;

// A new stored form of the digest, with a fresh random salt; empty when no
// random salt could be had.
std::string makeStoredPassword(const std::string &digest,
                               int iterations = STORED_PASSWORD_ITERATIONS);

// Whether the digest the console sent matches the stored form (either kind),
// compared in constant time. Malformed stored texts match nothing.
bool storedPasswordMatches(const std::string &stored, const std::string &digest);

// Whether the stored form is the older bare digest (32 hexadecimal digits).
bool isBareDigest(const std::string &stored);
