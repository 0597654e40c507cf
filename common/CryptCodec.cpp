/*
 * Encrypts and decrypts byte arrays, with Base64 only as an outer layer over the binary forms.
 * Each operation derives the raw key afresh from the shared ENCRYPT_KEY text, so a newly loaded
 * setting counts from the next call on, and the derived copy is wiped when the operation ends.
 * Failures come back as an empty array, which is also the answer to empty input, so a caller
 * cannot tell the two apart by the result.
 */
#include "CryptCodec.h"

#include "SettingFileAccess.h"

#include <QtGlobal>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <map>
#include <memory>

QByteArray CryptCodec::ENCRYPT_KEY = QByteArray(CryptCodec::DEFAULT_ENCRYPT_KEY);

namespace {
constexpr int kBlockSize = 16;
constexpr int kKeySize = 32;

// The raw key, wiped when it goes out of scope.
struct KeyBytes
{
    std::array<unsigned char, kKeySize> bytes{};
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    ~KeyBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The -1 for a character that is no digit is what isValidKey tests for; deriveKey calls this only
// after that check, so it never shifts a negative value.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool deriveKey(KeyBytes &key)
{
    const QByteArray hex = CryptCodec::ENCRYPT_KEY;
    if (!CryptCodec::isValidKey(hex)) {
        qWarning("CryptCodec: the encryption key setting is not 64 hexadecimal digits; "
                 "script credentials cannot be encrypted or decrypted");
        return false;
    }
    // Two digits make one byte, the high half first: "4f" gives 4 << 4 | 15, which is 79.
    for (int i = 0; i < kKeySize; ++i)
        key.bytes[i] =
            static_cast<unsigned char>(hexValue(hex[2 * i]) << 4 | hexValue(hex[2 * i + 1]));
    return true;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs whole blocks through AES-256-ECB without the library's padding; the
// codec applies and checks PKCS#7 itself.
bool runCipher(const KeyBytes &key, bool encrypting, const QByteArray &in, QByteArray &out)
{
    // The deleter frees the context on each return path, the failed set-up included.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.bytes.data(), nullptr,
                          encrypting ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        qWarning("CryptCodec: the cipher could not be set up");
        return false;
    }
    // An update may write up to nearly one block more than it was given, so the buffer has a spare
    // block until the real length is known. With padding off, the final step fails if the input
    // was not whole blocks.
    out.resize(in.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written,
                         reinterpret_cast<const unsigned char *>(in.constData()), in.size()) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &finalWritten) != 1) {
        qWarning("CryptCodec: the cipher failed");
        out.clear();
        return false;
    }
    out.resize(written + finalWritten);
    return true;
}
} // namespace

// Falls back to the default only when the setting is absent. An unreadable file or a malformed key
// leaves ENCRYPT_KEY unusable, so deriveKey refuses later calls.
bool CryptCodec::loadKeySetting()
{
    SettingFileAccess access(0600);
    if (access.isFileExists(CRYPT_SETTINGS_FILE_NAME) != 0) {
        ENCRYPT_KEY = DEFAULT_ENCRYPT_KEY;
        return true;
    }
    // The default goes in beforehand, so it stands when the file has no entry for the key.
    std::map<std::string, std::string> values{{ENCRYPT_KEY_NAME, DEFAULT_ENCRYPT_KEY}};
    if (!access.readFileDataOrDefault(CRYPT_SETTINGS_FILE_NAME, GROUP_CRYPT_PARAM, &values)) {
        // Falling back to the default would silently encrypt with a key the
        // peers do not share.
        qWarning("CryptCodec: %s cannot be read; script credentials cannot be encrypted or "
                 "decrypted",
                 CRYPT_SETTINGS_FILE_NAME);
        ENCRYPT_KEY.clear();
        return false;
    }
    // A malformed key is stored all the same: putting the default in its place would hide the
    // mistake and produce text that the peers cannot read.
    ENCRYPT_KEY = QByteArray::fromStdString(values[ENCRYPT_KEY_NAME]);
    if (!isValidKey(ENCRYPT_KEY)) {
        qWarning("CryptCodec: %s holds an encryption key that is not 64 hexadecimal digits",
                 CRYPT_SETTINGS_FILE_NAME);
        return false;
    }
    return true;
}

bool CryptCodec::isValidKey(const QByteArray &hexKey)
{
    if (hexKey.size() != 2 * kKeySize)
        return false;
    for (char c : hexKey) {
        if (hexValue(c) < 0)
            return false;
    }
    return true;
}

QByteArray CryptCodec::encryptBinary(const QByteArray &plain) const
{
    KeyBytes key;
    if (!deriveKey(key) || plain.isEmpty())
        return QByteArray();
    // The padding is 1 to 16 bytes, each holding the count: 20 bytes get 12 more, and 16 bytes get
    // a whole extra block, so decryption always finds a count to read.
    const int padding = kBlockSize - plain.size() % kBlockSize;
    QByteArray padded = plain;
    padded.append(padding, static_cast<char>(padding));
    QByteArray cipher;
    // The result needs no check here: on failure the output is still empty or has been cleared,
    // and that empty array is returned.
    runCipher(key, true, padded, cipher);
    // The append gave padded its own buffer, so wiping it leaves the caller's plaintext alone.
    OPENSSL_cleanse(padded.data(), padded.size());
    return cipher;
}

QByteArray CryptCodec::encrypt(const QByteArray &plain) const
{
    return encryptBinary(plain).toBase64();
}

QByteArray CryptCodec::decryptBinary(const QByteArray &cipher) const
{
    KeyBytes key;
    if (!deriveKey(key) || cipher.isEmpty() || cipher.size() % kBlockSize != 0)
        return QByteArray();
    QByteArray plain;
    if (!runCipher(key, false, cipher, plain) || plain.size() != cipher.size())
        return QByteArray();

    // A padding length of 0 would strip nothing and hand back the padding
    // block as plaintext, so it is refused like any other malformed padding.
    const int padding = static_cast<unsigned char>(plain.back());
    bool valid = padding >= 1 && padding <= kBlockSize;
    // If the last byte is 3, the last three bytes must all be 3. Text encrypted with another key
    // usually fails here.
    for (int i = 0; valid && i < padding; ++i)
        valid = static_cast<unsigned char>(plain[plain.size() - 1 - i]) == padding;
    if (!valid) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return QByteArray();
    }
    plain.chop(padding);
    return plain;
}

QByteArray CryptCodec::decrypt(const QByteArray &text) const
{
    // fromBase64 skips characters outside its alphabet instead of failing, so damaged text is
    // noticed only by its length or its padding.
    return decryptBinary(QByteArray::fromBase64(text));
}
