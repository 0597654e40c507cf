#include "CommonDirUtils.h"
#include "ConsoleTlsFixture.h"
#include "SSLServerSettings.h"
#include "ServerIdentity.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t fileMode(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Whether the key file holds the private half of the certificate's key.
bool keyMatchesCertificate(const QString &certificatePath, const QString &keyPath)
{
    const QByteArray certificatePem = fileBytes(certificatePath);
    const QByteArray keyPem = fileBytes(keyPath);
    BIO *certificateBio = BIO_new_mem_buf(certificatePem.constData(), certificatePem.size());
    BIO *keyBio = BIO_new_mem_buf(keyPem.constData(), keyPem.size());
    X509 *certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool match = certificate && key && X509_check_private_key(certificate, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);
    return match;
}

void writeSettingsFile(const QByteArray &text)
{
    const QString dir = QString::fromStdString(CommonDirUtils::instance()->getIniDir());
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + SSLServerSettings::SETTING_FILENAME);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class tst_ServerIdentity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void makesAPairWhenBothFilesAreMissing();
    void halfAPairIsMadeWhole_data();
    void halfAPairIsMadeWhole();
    void somethingElseInAFilesPlaceIsNamed_data();
    void somethingElseInAFilesPlaceIsNamed();
    void fingerprintIsTheCertificatesSha256();
    void settings_data();
    void settings();

private:
    QTemporaryDir root{QStringLiteral("/tmp/sid-XXXXXX")};
};

void tst_ServerIdentity::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
}

void tst_ServerIdentity::makesAPairWhenBothFilesAreMissing()
{
    const QString certificatePath = root.path() + QStringLiteral("/new/cert.pem");
    const QString keyPath = root.path() + QStringLiteral("/new/key.pem");
    // The key file's mode must not depend on the process's umask.
    const mode_t previous = ::umask(0);
    QString error;
    const bool made = ServerIdentity::ensureSelfSigned(certificatePath, keyPath, &error);
    ::umask(previous);
    QVERIFY2(made, qPrintable(error));

    QCOMPARE(fileMode(keyPath), mode_t(0600));
    QCOMPARE(fileMode(certificatePath), mode_t(0644));
    const QByteArray keyPem = fileBytes(keyPath);
    QVERIFY(keyPem.startsWith("-----BEGIN RSA PRIVATE KEY-----")); // PKCS #1
    const QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    QVERIFY(!key.isNull());
    QCOMPARE(key.length(), ServerIdentity::RSA_BITS);

    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
    QCOMPARE(certificates.size(), 1);
    const QSslCertificate &certificate = certificates.first();
    QVERIFY(certificate.isSelfSigned());
    QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName),
             QStringList{QHostInfo::localHostName()});
    QVERIFY(certificate.effectiveDate() <= QDateTime::currentDateTime());
    QVERIFY(certificate.expiryDate() > QDateTime::currentDateTime().addYears(5));
    QVERIFY(keyMatchesCertificate(certificatePath, keyPath));

    // A second start keeps the pair it finds.
    QVERIFY(ServerIdentity::ensureSelfSigned(certificatePath, keyPath));
    QCOMPARE(fileBytes(keyPath), keyPem);
}

// What a stop while the pair was being made, or a lost or emptied file,
// leaves: the next start makes a whole new pair and says so.
void tst_ServerIdentity::halfAPairIsMadeWhole_data()
{
    QTest::addColumn<QByteArray>("certificate"); // "-" for no file
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("leftovers"); // temporary files of the cut-off attempt
    QTest::newRow("key only, stopped before the certificate")
        << QByteArray("-") << QByteArray("K") << true;
    QTest::newRow("certificate only") << QByteArray("C") << QByteArray("-") << false;
    QTest::newRow("empty certificate") << QByteArray("") << QByteArray("K") << false;
    QTest::newRow("empty key") << QByteArray("C") << QByteArray("") << false;
}

void tst_ServerIdentity::halfAPairIsMadeWhole()
{
    QFETCH(QByteArray, certificate);
    QFETCH(QByteArray, key);
    QFETCH(bool, leftovers);
    QTemporaryDir dir(root.path() + QStringLiteral("/half-XXXXXX"));
    const QString certificatePath = dir.path() + QStringLiteral("/cert.pem");
    const QString keyPath = dir.path() + QStringLiteral("/key.pem");
    const auto place = [](const QString &path, const QByteArray &content) {
        if (content == "-")
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    place(certificatePath, certificate);
    place(keyPath, key);
    if (leftovers) {
        place(certificatePath + QStringLiteral(".new"), "half a certificate");
        place(keyPath + QStringLiteral(".new"), "half a key");
    }
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("is (missing|empty); making a new certificate and key"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("created a self-signed certificate"));
    QString error;
    QVERIFY2(ServerIdentity::ensureSelfSigned(certificatePath, keyPath, &error), qPrintable(error));
    QVERIFY(keyMatchesCertificate(certificatePath, keyPath));
    QCOMPARE(fileMode(keyPath), mode_t(0600));
    QVERIFY(!QFile::exists(certificatePath + QStringLiteral(".new")));
    QVERIFY(!QFile::exists(keyPath + QStringLiteral(".new")));
}

// Something other than a regular file where the key or the certificate
// belongs: the warning says what it is, and the new pair takes its place
// where a file can.
void tst_ServerIdentity::somethingElseInAFilesPlaceIsNamed_data()
{
    QTest::addColumn<QString>("at");   // "key" or "certificate"
    QTest::addColumn<QString>("what"); // "fifo", "directory" or "dangling"
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("made");
    QTest::newRow("FIFO at the key") << "key"
                                     << "fifo"
                                     << "key.pem is a FIFO, not a regular file; making" << true;
    QTest::newRow("FIFO at the certificate")
        << "certificate"
        << "fifo"
        << "cert.pem is a FIFO, not a regular file; making" << true;
    QTest::newRow("directory at the key")
        << "key"
        << "directory"
        << "key.pem is a directory, not a regular file; making" << false;
    QTest::newRow("link to nothing at the key")
        << "key"
        << "dangling"
        << "key.pem is a link to nothing \\(.*/gone.pem\\); making" << true;
}

void tst_ServerIdentity::somethingElseInAFilesPlaceIsNamed()
{
    QFETCH(QString, at);
    QFETCH(QString, what);
    QFETCH(QString, said);
    QFETCH(bool, made);
    QTemporaryDir dir(root.path() + QStringLiteral("/kind-XXXXXX"));
    const QString certificatePath = dir.path() + QStringLiteral("/cert.pem");
    const QString keyPath = dir.path() + QStringLiteral("/key.pem");
    QString wholeCertificate;
    QString wholeKey;
    QVERIFY(ConsoleTlsFixture::makeIdentity(dir.path(), &wholeCertificate, &wholeKey));
    QVERIFY(QFile::copy(at == "key" ? wholeCertificate : wholeKey,
                        at == "key" ? certificatePath : keyPath));
    const QString path = at == "key" ? keyPath : certificatePath;
    const QByteArray native = QFile::encodeName(path);
    if (what == "fifo")
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (what == "directory")
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(QFile::link(dir.path() + QStringLiteral("/gone.pem"), path));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TLS console server: .*/" + said));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(made ? "created a self-signed certificate"
                                                               : "no self-signed identity"));
    QString error;
    QCOMPARE(ServerIdentity::ensureSelfSigned(certificatePath, keyPath, &error), made);
    if (made) {
        QVERIFY(keyMatchesCertificate(certificatePath, keyPath));
        QCOMPARE(fileMode(keyPath), mode_t(0600));
    } else {
        QVERIFY2(error.contains("Is a directory"), qPrintable(error));
        QVERIFY(QFileInfo(path).isDir());
    }
    QVERIFY(!QFile::exists(certificatePath + QStringLiteral(".new")));
    QVERIFY(!QFile::exists(keyPath + QStringLiteral(".new")));
}

void tst_ServerIdentity::fingerprintIsTheCertificatesSha256()
{
    QString certificatePath;
    QString keyPath;
    QVERIFY(ConsoleTlsFixture::makeIdentity(root.path(), &certificatePath, &keyPath));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                   QStringLiteral("-sha256"), QStringLiteral("-in"), certificatePath});
    QVERIFY(openssl.waitForFinished(10000));
    const QString printed = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
    const QString fingerprint =
        ServerIdentity::sha256Fingerprint(QSslCertificate::fromPath(certificatePath).first());
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);
    QVERIFY2(printed.endsWith(QLatin1Char('=') + fingerprint), qPrintable(printed));
}

void tst_ServerIdentity::settings_data()
{
    const QString data = QString::fromStdString(CommonDirUtils::instance()->getDataProductDir());
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("certificatePath");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<int>("maxConnections");
    QTest::addColumn<int>("handshakeMs");
    QTest::addColumn<int>("requestMs");

    QTest::newRow("no file") << QByteArray() << data + "/ConsoleServerCertificate.pem"
                             << data + "/ConsoleServerPrivateKey.pem" << 16 << 30000 << 10000;
    QTest::newRow("names and numbers")
        << QByteArray("[SSL_SERVER_SETTING]\nSSL_CERTIFICATE_FILE=/etc/vyx/cert.pem\n"
                      "SSL_PRIVATE_KEY_FILE=agent-key.pem\nMAX_CONNECTIONS=3\n"
                      "HANDSHAKE_TIMEOUT=2000\nREQUEST_TIMEOUT=500\n")
        << QStringLiteral("/etc/vyx/cert.pem") << data + "/agent-key.pem" << 3 << 2000 << 500;
    QTest::newRow("numbers that would stall or refuse everyone")
        << QByteArray("[SSL_SERVER_SETTING]\nMAX_CONNECTIONS=0\nHANDSHAKE_TIMEOUT=-5\n"
                      "REQUEST_TIMEOUT=soon\nSSL_CERTIFICATE_FILE=\n")
        << data + "/ConsoleServerCertificate.pem" << data + "/ConsoleServerPrivateKey.pem" << 16
        << 30000 << 10000;
}

void tst_ServerIdentity::settings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, certificatePath);
    QFETCH(QString, keyPath);
    QFETCH(int, maxConnections);
    QFETCH(int, handshakeMs);
    QFETCH(int, requestMs);
    const QString path = QString::fromStdString(CommonDirUtils::instance()->getIniDir()) +
                         QLatin1Char('/') + SSLServerSettings::SETTING_FILENAME;
    QFile::remove(path);
    if (!file.isEmpty())
        writeSettingsFile(file);

    const SSLServerSettings settings = SSLServerSettings::load();
    QCOMPARE(settings.certificatePath, certificatePath);
    QCOMPARE(settings.privateKeyPath, keyPath);
    QCOMPARE(settings.maxConnections, maxConnections);
    QCOMPARE(settings.handshakeTimeoutMs, handshakeMs);
    QCOMPARE(settings.requestTimeoutMs, requestMs);
    // A missing file is created with the defaults, for the administrator to edit.
    QVERIFY(QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_ServerIdentity)
#include "tst_serveridentity.moc"
