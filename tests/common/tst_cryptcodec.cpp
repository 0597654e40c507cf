/*
 * Tests the AES-256 codec, its key handling and the password digest against published vectors and
 * hand-built bad input. The key is a static of CryptCodec shared by all instances, so init() sets
 * a known one before each test and cleanup() puts the default back, whatever a test or
 * loadKeySetting() left there. Failures show as empty results plus warnings, which a temporary
 * message handler collects in a list for the tests to inspect. The key setting test also redirects
 * VYX_ROOT to a temporary directory so that it reads its own settings file.
 */
#include "CommonDirUtils.h"
#include "CryptCodec.h"
#include "PasswordHash.h"

#include <QtTest>

namespace {
// 64 hexadecimal digits for a 32-byte key; the tests for malformed keys are cut or altered from
// it.
const QByteArray kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

// A Qt message handler is a plain function without a context pointer, so it hands its results over
// through this list. Tests clear it before installing the handler.
QStringList capturedWarnings;

void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        capturedWarnings << message;
}
} // namespace

class TestCryptCodec : public QObject
{
    Q_OBJECT

private:
    // The encryption of one bare block: the codec's first output block for a
    // 16-byte input is exactly that, so tests can build ciphertexts whose
    // decrypted last block holds any padding they like.
    QByteArray rawBlock(const QByteArray &block) const
    {
        // A 16-byte input encrypts to 32 bytes, the second half being the padding block that is
        // dropped here.
        return CryptCodec().encryptBinary(block).left(16);
    }

private slots:
    void init() { CryptCodec::ENCRYPT_KEY = kNistKey; }
    void cleanup() { CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY; }

    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // FIPS 197 appendix C.3.
        QTest::newRow("fips197")
            << QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
            << QByteArray("00112233445566778899aabbccddeeff")
            << QByteArray("8ea2b7ca516745bfeafc49904b496089");
        // SP 800-38A F.1.5, all four blocks; and with the key in capitals.
        const QByteArray plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
        const QByteArray cipher =
            "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
            "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7";
        QTest::newRow("sp800-38a") << kNistKey << plain << cipher;
        // The case of the hexadecimal digits must not change the key, so the same ciphertext is
        // expected.
        QTest::newRow("upper-case key") << kNistKey.toUpper() << plain << cipher;
    }

    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        // Set before the codec is constructed, so the codec sees this key whether it reads it then
        // or on use.
        CryptCodec::ENCRYPT_KEY = key;
        const CryptCodec codec;
        const QByteArray plainBytes = QByteArray::fromHex(plain);
        const QByteArray cipherBytes = QByteArray::fromHex(cipher);

        // Whole blocks are followed by one block of pure padding.
        const QByteArray out = codec.encryptBinary(plainBytes);
        QCOMPARE(out.size(), plainBytes.size() + 16);
        QCOMPARE(out.left(cipherBytes.size()).toHex(), cipher);

        // The published ciphertexts carry no padding and would not decrypt by themselves. The
        // block the codec just produced is the encryption of sixteen bytes of value 16, and
        // appending it makes them complete.
        const QByteArray paddingBlock = out.right(16);
        QCOMPARE(codec.decryptBinary(cipherBytes + paddingBlock), plainBytes);
        QCOMPARE(codec.decrypt((cipherBytes + paddingBlock).toBase64()), plainBytes);
    }

    void lengths_data()
    {
        QTest::addColumn<int>("plainLength");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<int>("fillCount");
        // Empty input stays empty and gets no padding block. Otherwise 5 bytes pad to 16, which is
        // 24 Base64 characters with two fill signs; 16 bytes pad to 32, giving 44 with one; 32
        // bytes pad to 48, which divides by three and gives 64 with none.
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("5") << 5 << 24 << 2;
        QTest::newRow("15") << 15 << 24 << 2;
        QTest::newRow("16") << 16 << 44 << 1;
        QTest::newRow("17") << 17 << 44 << 1;
        QTest::newRow("32") << 32 << 64 << 0;
    }

    void lengths()
    {
        QFETCH(int, plainLength);
        QFETCH(int, textLength);
        QFETCH(int, fillCount);
        QByteArray plain;
        for (int i = 0; i < plainLength; ++i)
            plain.append(static_cast<char>('a' + i % 26));
        const CryptCodec codec;

        const QByteArray text = codec.encrypt(plain);
        QCOMPARE(text.size(), textLength);
        // Whole blocks grow by a full one: 15 gives (0+1)*16 = 16, while 16 gives (1+1)*16 = 32.
        QCOMPARE(codec.encryptBinary(plain).size(), plainLength ? (plainLength / 16 + 1) * 16 : 0);
        QCOMPARE(int(text.count('=')), fillCount);
        // Together with the count this proves that the fill signs stand at the end and nowhere
        // else.
        QVERIFY(text.endsWith(QByteArray(fillCount, '=')));
        QCOMPARE(codec.decrypt(text), plain);
    }

    void decryptRejects_data()
    {
        QTest::addColumn<QByteArray>("lastBlock");
        QTest::addColumn<QByteArray>("expected");
        QByteArray block(16, 'x');
        QByteArray b;

        // Each case starts again from the block of 'x', so bytes set for one row do not leak into
        // the next. The last byte states the padding length, and valid values run from 1 to 16.
        b = block;
        b[15] = 0;
        QTest::newRow("padding 0") << b << QByteArray();
        b = block;
        b[15] = 17;
        QTest::newRow("padding 17") << b << QByteArray();
        b = block;
        // Where char is signed this byte reads as -1, so a range check on the signed value could
        // take it for a small number.
        b[15] = char(0xff);
        QTest::newRow("padding 255") << b << QByteArray();
        b = block;
        // The last byte claims four padding bytes, at positions 12 to 15, but position 14 holds 5.
        // Checking the final byte alone would let this through.
        b[12] = 4;
        b[13] = 4;
        b[14] = 5;
        b[15] = 4;
        QTest::newRow("padding byte differs") << b << QByteArray();
        // A length of 16 covers the whole block, so the check has to reach back to position 0,
        // where the 15 sits.
        b = QByteArray(16, char(16));
        b[0] = 15;
        QTest::newRow("full padding, first differs") << b << QByteArray();

        b = block;
        b[15] = 1;
        QTest::newRow("padding 1") << b << QByteArray(15, 'x');
        b = block;
        // Three bytes are removed, so 16 - 3 = 13 remain of the last block.
        b[13] = b[14] = b[15] = 3;
        QTest::newRow("padding 3") << b << QByteArray(13, 'x');
    }

    void decryptRejects()
    {
        QFETCH(QByteArray, lastBlock);
        QFETCH(QByteArray, expected);
        const CryptCodec codec;
        // A leading block shows that a rejected padding discards everything.
        const QByteArray first(16, 'A');
        // Blocks encrypted separately can be joined because each one decrypts independently of its
        // neighbour in this mode.
        const QByteArray cipher = rawBlock(first) + rawBlock(lastBlock);
        // An empty expectation stands for a rejection, and then the intact first block must not be
        // returned either.
        const QByteArray plain = expected.isEmpty() ? QByteArray() : first + expected;

        QCOMPARE(codec.decryptBinary(cipher), plain);
        QCOMPARE(codec.decrypt(cipher.toBase64()), plain);
    }

    void decryptMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // 20 and 17 bytes are valid Base64 but no multiple of the 16-byte block, so there is
        // nothing that could be decrypted.
        QTest::newRow("20 bytes") << QByteArray(20, 'z').toBase64() << QByteArray();
        QTest::newRow("17 bytes") << QByteArray(17, 'z').toBase64() << QByteArray();
        // None of these characters belongs to the Base64 alphabet, so no ciphertext is left after
        // decoding.
        QTest::newRow("not base64 at all") << QByteArray("!!!!") << QByteArray();
    }

    void decryptMalformedInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(CryptCodec().decrypt(text), expected);
    }

    void decryptSkipsForeignCharacters()
    {
        const CryptCodec codec;
        const QByteArray plain = "operator-password";
        QByteArray text = codec.encrypt(plain);
        // Inserted from back to front, so position 4 still refers to the original text. The
        // 17-byte plaintext gives 44 characters, which leaves both positions well inside.
        text.insert(10, "\r\n");
        text.insert(4, " ");
        text.append('\n');
        QCOMPARE(codec.decrypt(text), plain);
    }

    void malformedKeyRefuses_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("63 digits") << kNistKey.left(63);
        QTest::newRow("65 digits") << kNistKey + "0";
        // This row and the next two keep the length at 64, so a length check alone would accept
        // them. A lenient decoder such as QByteArray::fromHex() skips foreign characters and would
        // quietly yield a shorter key.
        QTest::newRow("non-hex digit") << QByteArray(kNistKey).replace(40, 1, "g");
        QTest::newRow("0x prefix") << "0x" + kNistKey.left(62);
        QTest::newRow("blank inside") << QByteArray(kNistKey).replace(30, 1, " ");
    }

    void malformedKeyRefuses()
    {
        QFETCH(QByteArray, key);
        const QByteArray plain = "secret";
        // Made under the good key, so that the later failure to decrypt it can only come from the
        // malformed key.
        const QByteArray good = CryptCodec().encrypt(plain);
        QVERIFY(!good.isEmpty());

        CryptCodec::ENCRYPT_KEY = key;
        capturedWarnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
        const CryptCodec codec;
        const QByteArray encrypted = codec.encrypt(plain);
        const QByteArray decrypted = codec.decrypt(good);
        const QByteArray emptyEncrypted = codec.encryptBinary(QByteArray());
        // Put back before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the capturing handler installed.
        qInstallMessageHandler(previous);

        QVERIFY(!CryptCodec::isValidKey(key));
        QCOMPARE(encrypted, QByteArray());
        QCOMPARE(decrypted, QByteArray());
        QCOMPARE(emptyEncrypted, QByteArray());
        // One warning for each of the three calls above. The empty plaintext counts as well: its
        // result is empty under a good key too, so only the warning tells the refusal apart.
        QCOMPARE(capturedWarnings.size(), 3);
        for (const QString &warning : qAsConst(capturedWarnings)) {
            QVERIFY(warning.contains("not 64 hexadecimal digits"));
            // The warning must not quote the key. An empty key is left out because every string
            // contains the empty string, so the check would fail for no reason.
            if (key.size() > 8)
                QVERIFY2(
                    !warning.contains(QString::fromLatin1(key.mid(8, 16)), Qt::CaseInsensitive),
                    qPrintable(warning));
        }
    }

    void keySetting_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file; "<dir>": unreadable
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QByteArray>("key");
        const QByteArray defaultKey = CryptCodec::DEFAULT_ENCRYPT_KEY;
        QTest::newRow("no file") << QByteArray() << true << defaultKey;
        QTest::newRow("own key") << "[CRYPT]\nENCRYPT_KEY=" + kNistKey.toUpper() + "\n"
                                 << true << kNistKey.toUpper();
        // A file without the entry is treated like no file at all: the default key applies and
        // loading succeeds.
        QTest::newRow("key missing") << QByteArray("[CRYPT]\nOTHER=1\n") << true << defaultKey;
        // A malformed entry does not fall back to the default. It stays in ENCRYPT_KEY as read,
        // and so encryption is refused until the setting is corrected.
        QTest::newRow("malformed key") << "[CRYPT]\nENCRYPT_KEY=" + kNistKey.left(60) + "\n"
                                       << false << kNistKey.left(60);
        // An unreadable file leaves the key empty, which also blocks encryption instead of
        // silently using the default.
        QTest::newRow("unreadable file") << QByteArray("<dir>") << false << QByteArray();
    }

    void keySetting()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, usable);
        QFETCH(QByteArray, key);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        qputenv("VYX_ROOT", root.path().toLocal8Bit());
        // getIniDir() creates the directory as well, so the settings file can be written there
        // straight away.
        const QString path = QString::fromStdString(CommonDirUtils::instance()->concatPath(
            CommonDirUtils::instance()->getIniDir(), CryptCodec::CRYPT_SETTINGS_FILE_NAME));
        if (content == "<dir>") {
            // A directory in place of the file exists but cannot be read as one, and this does not
            // depend on the permissions of the user running the test.
            QVERIFY(QDir().mkpath(path));
        } else if (!content.isNull()) {
            // The block ends the life of this QFile, which flushes and closes it before
            // loadKeySetting() reads the file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        capturedWarnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
        const bool loaded = CryptCodec::loadKeySetting();
        const QByteArray encrypted = CryptCodec().encrypt("secret");
        qInstallMessageHandler(previous);
        // Handler and variable are both restored before the first check that could leave the
        // function early.
        qunsetenv("VYX_ROOT");

        QCOMPARE(loaded, usable);
        QCOMPARE(CryptCodec::ENCRYPT_KEY, key);
        QCOMPARE(encrypted.isEmpty(), !usable);
        // Warnings and a usable key exclude each other: falling back to the default is silent, a
        // refusal is not.
        QCOMPARE(capturedWarnings.isEmpty(), usable);
        for (const QString &warning : qAsConst(capturedWarnings))
            QVERIFY2(!warning.contains(QString::fromLatin1(kNistKey.left(16)), Qt::CaseInsensitive),
                     qPrintable(warning));
        // Loading must not create a settings file where there was none.
        if (content.isNull())
            QVERIFY(!QFile::exists(path));
        // Shows that the loaded key is really used for encryption and not just stored, by
        // comparing with the first known block from above.
        if (key == kNistKey.toUpper())
            QCOMPARE(CryptCodec()
                         .encryptBinary(QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"))
                         .left(16)
                         .toHex(),
                     QByteArray("f3eed1bdb5d2a03c064b5a7e3db181f8"));
    }

    void passwordHash_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        // RFC 1321 appendix A.5.
        QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest")
            << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
        // 80 bytes exceed the 64-byte block of MD5, so this row needs more than one round of block
        // processing.
        QTest::newRow("80 digits") << QByteArray("1234567890").repeated(8)
                                   << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
    }

    void passwordHash()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        QCOMPARE(PasswordHash(input).getHexString(), digest);
    }
};

QTEST_GUILESS_MAIN(TestCryptCodec)
#include "tst_cryptcodec.moc"
