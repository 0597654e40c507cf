/*
 * Turns a password digest into a salted PBKDF2 text and checks a digest against such a text.
 * makeStoredPassword draws a salt, derives a hash and joins the fields with '$';
 * storedPasswordMatches splits them, repeats the derivation with the stored count and salt, and
 * compares the hashes. A text that isBareDigest accepts skips the derivation and is compared
 * directly.
 */
#include "StoredPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {
const std::string SCHEME = "pbkdf2-sha256";
constexpr size_t SALT_BYTES = 16;
constexpr size_t HASH_BYTES = 32;
// Bounds the salt on reading only: it is wider than SALT_BYTES, so a text with another salt length
// still verifies.
constexpr size_t MAX_SALT_BYTES = 64;
// A stored count above this is taken as damage, not as a reason to spin.
constexpr long MAX_ITERATIONS = 10000000;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string toHex(const unsigned char *data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High nibble first, the order fromHex reads: 0xa5 becomes "a5".
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0f];
    }
    return text;
}

bool fromHex(const std::string &text, std::vector<unsigned char> *bytes)
{
    if (text.empty() || text.size() % 2 != 0)
        return false;
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        // Checked before strtoul, which would also accept a blank or a sign, as in "+1". On a
        // failure *bytes keeps the pairs read so far.
        if (!isHexDigit(text[i]) || !isHexDigit(text[i + 1]))
            return false;
        bytes->push_back(
            static_cast<unsigned char>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return true;
}

// The digest goes in as its hex characters, not as decoded bytes, so the case of its letters
// matters. The out buffer must hold HASH_BYTES.
bool derive(const std::string &digest, const unsigned char *salt, size_t saltSize, int iterations,
            unsigned char *out)
{
    return PKCS5_PBKDF2_HMAC(digest.data(), static_cast<int>(digest.size()), salt,
                             static_cast<int>(saltSize), iterations, EVP_sha256(),
                             static_cast<int>(HASH_BYTES), out) == 1;
}

bool equalInConstantTime(const void *a, const void *b, size_t size)
{
    return CRYPTO_memcmp(a, b, size) == 0;
}
} // namespace

bool isBareDigest(const std::string &stored)
{
    if (stored.size() != 32)
        return false;
    for (const char c : stored) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

std::string makeStoredPassword(const std::string &digest, int iterations)
{
    unsigned char salt[SALT_BYTES];
    unsigned char hash[HASH_BYTES];
    // An iteration count below 1 or a failed derivation also gives the empty text.
    if (RAND_bytes(salt, sizeof salt) != 1 || iterations < 1 ||
        !derive(digest, salt, sizeof salt, iterations, hash))
        return std::string();
    return SCHEME + "$" + std::to_string(iterations) + "$" + toHex(salt, sizeof salt) + "$" +
           toHex(hash, sizeof hash);
}

bool storedPasswordMatches(const std::string &stored, const std::string &digest)
{
    // The sizes are compared first because the comparison reads stored.size() bytes from both
    // texts.
    if (isBareDigest(stored))
        return digest.size() == stored.size() &&
               equalInConstantTime(stored.data(), digest.data(), stored.size());

    // scheme $ iterations $ salt $ hash
    const size_t first = stored.find('$');
    // A missing separator passes npos on, so testing the third position covers all three.
    const size_t second = first == std::string::npos ? first : stored.find('$', first + 1);
    const size_t third = second == std::string::npos ? second : stored.find('$', second + 1);
    if (third == std::string::npos || stored.compare(0, first, SCHEME) != 0)
        return false;

    const std::string countText = stored.substr(first + 1, second - first - 1);
    // Digits only: strtol would let a sign, leading blanks or trailing text through.
    if (countText.empty() || countText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise
    // refuse a good count.
    errno = 0;
    const long iterations = std::strtol(countText.c_str(), nullptr, 10);
    if (errno != 0 || iterations < 1 || iterations > MAX_ITERATIONS)
        return false;

    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    // The last field runs to the end of the text, so a fourth '$' lands in it and fromHex refuses
    // it.
    if (!fromHex(stored.substr(second + 1, third - second - 1), &salt) ||
        salt.size() > MAX_SALT_BYTES || !fromHex(stored.substr(third + 1), &expected) ||
        expected.size() != HASH_BYTES)
        return false;

    unsigned char actual[HASH_BYTES];
    return derive(digest, salt.data(), salt.size(), static_cast<int>(iterations), actual) &&
           equalInConstantTime(actual, expected.data(), HASH_BYTES);
}
