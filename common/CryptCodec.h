#pragma once

#include <QByteArray>

// AES-256-ECB with PKCS#7 padding, wrapped in Base64, for the user names and
// passwords of shutdown scripts. The console and every agent it manages must
// use the same key.
//
// The key is the class-wide ENCRYPT_KEY, 64 hexadecimal digits. It starts as
// DEFAULT_ENCRYPT_KEY; the agent and the console each call loadKeySetting()
// once at start, before any thread uses a codec, to take the deployment's key
// from CryptSettings.ini in the settings directory (section CRYPT, key
// ENCRYPT_KEY). The programs never create that file: a deployment that wants
// its own key installs it (mode 0600, readable by the programs that need it).
// A key that is not 64 hexadecimal digits makes every operation refuse (empty
// result) with a logged warning; the key itself is never logged.
class CryptCodec
{
public:
    static constexpr const char *DEFAULT_ENCRYPT_KEY =
        "93a43fb83493d5a0e9d352a90071c4854036e2915b75eb350eba529b8c94401c";
    static QByteArray ENCRYPT_KEY;

    static constexpr const char *CRYPT_SETTINGS_FILE_NAME = "CryptSettings.ini";
    static constexpr const char *GROUP_CRYPT_PARAM = "CRYPT";
    static constexpr const char *ENCRYPT_KEY_NAME = "ENCRYPT_KEY";

    // Sets ENCRYPT_KEY from the settings file: the default when the file or
    // the key is missing; nothing usable (the codec refuses) when the file
    // exists but cannot be read. True when the resulting key is usable.
    static bool loadKeySetting();

    CryptCodec() = default;

    QByteArray encrypt(const QByteArray &plain) const;
    QByteArray encryptBinary(const QByteArray &plain) const;
    QByteArray decrypt(const QByteArray &text) const;
    QByteArray decryptBinary(const QByteArray &cipher) const;

    // Whether ENCRYPT_KEY is a usable key (exactly 64 hexadecimal digits).
    static bool isValidKey(const QByteArray &hexKey);
};
