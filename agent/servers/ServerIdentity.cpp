/*
 * Keeps a TLS certificate and its private key on disk as two PEM files and makes a self-signed
 * pair with OpenSSL when either is unusable. ensureSelfSigned asks unusableAs about both paths and
 * returns early when both pass. Otherwise generate builds the key and certificate in memory, has
 * writeNewFile store them under temporary names and renames them into place. The reason for a
 * failure travels back through one error string. OpenSSL objects sit in unique_ptr aliases, so the
 * early returns free them.
 */
#include "ServerIdentity.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Carries the OpenSSL free function as a template argument, so the aliases below need no function
// pointer when a pointer is wrapped.
template <typename T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// Copies the bytes, because the memory BIO keeps its own buffer and frees it with itself. An empty
// BIO gives an empty array.
QByteArray bioContents(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, int(size)) : QByteArray();
}

// Builds the extension from OpenSSL's configuration syntax. The certificate stands as both issuer
// and subject because it signs itself. The value "hash" is computed from the subject's public key,
// so the key must be set before this is called. X509_add_ext stores a copy, and the local
// extension is freed on return.
bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

// Returns null as soon as one step fails; what was built so far is freed by the smart pointers.
X509Ptr makeCertificate(EVP_PKEY *key, const QByteArray &host)
{
    X509Ptr certificate(X509_new());
    BignumPtr serial(BN_new());
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    // The serial is 64 random bits, so two certificates made for the same host differ in it.
    if (!certificate || !serial || X509_set_version(certificate.get(), 2) != 1 ||
        BN_rand(serial.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())))
        return nullptr;
    // Both ends of the validity count from the current time: an offset of 0 for the start, and
    // VALIDITY_DAYS with 0 extra seconds for the end. The null pointer selects the current time as
    // the base.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_time_adj_ex(X509_getm_notAfter(certificate.get()), ServerIdentity::VALIDITY_DAYS, 0,
                     nullptr);
    // The name belongs to the certificate and is edited in place; setting the same name as issuer
    // is what makes the certificate self-issued.
    X509_NAME *name = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(host.constData()), -1,
                                   -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), name) != 1 ||
        X509_set_pubkey(certificate.get(), key) != 1)
        return nullptr;
    // The host is repeated as a DNS alternative name, which TLS clients match against. Signing
    // comes last because the signature covers the extensions; one added later would invalidate it.
    // X509_sign returns the signature's size, so 0 is the failure.
    const QByteArray altName = "DNS:" + host;
    if (!addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(certificate.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(certificate.get(), NID_subject_alt_name, altName.constData()) ||
        X509_sign(certificate.get(), key, EVP_sha256()) == 0)
        return nullptr;
    return certificate;
}

// The suffix keeps the temporary file in the target's own folder, so the later rename stays within
// one directory: "a.pem" is written as "a.pem.new".
QString temporaryName(const QString &path)
{
    return path + QStringLiteral(".new");
}

// Creates path afresh with exactly mode (the process's umask cannot widen or
// narrow it) and writes and syncs data; a leftover of an earlier attempt is
// replaced.
bool writeNewFile(const QString &path, const QByteArray &data, mode_t mode, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    // The name was just cleared, so O_EXCL makes the open fail if a file or link has appeared
    // there since, instead of writing through it.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    qint64 written = 0;
    // write may take fewer bytes than it was given, so each round goes on from the count so far.
    // An interrupted call is repeated; a return of 0 counts as failure, which keeps the loop from
    // spinning.
    while (ok && written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += n > 0 ? n : 0;
    }
    // The calls stand left of "&& ok" so that they run after a failed write too: the descriptor is
    // released, and an error reported only at sync or close still fails the file.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        *error = QStringLiteral("cannot write %1").arg(path);
        ::unlink(native.constData());
    }
    return ok;
}

bool generate(const QString &certificatePath, const QString &keyPath, QString *error)
{
    PKeyPtr key(EVP_RSA_gen(ServerIdentity::RSA_BITS));
    if (!key) {
        *error = QStringLiteral("cannot generate an RSA key");
        return false;
    }
    // Without a fallback an empty host name would leave the common name empty and the alternative
    // name a bare "DNS:".
    QByteArray host = QHostInfo::localHostName().toUtf8();
    if (host.isEmpty())
        host = "localhost";
    const X509Ptr certificate = makeCertificate(key.get(), host);
    if (!certificate) {
        *error = QStringLiteral("cannot make the certificate");
        return false;
    }

    // The traditional encoding writes an RSA key as PKCS #1, and the null cipher leaves it without
    // a pass phrase, so the server can load it unattended.
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    BioPtr certificateBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certificateBio ||
        PEM_write_bio_PrivateKey_traditional(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                             nullptr) != 1 ||
        PEM_write_bio_X509(certificateBio.get(), certificate.get()) != 1) {
        *error = QStringLiteral("cannot encode the key pair");
        return false;
    }
    QByteArray keyPem = bioContents(keyBio.get());
    const QByteArray certificatePem = bioContents(certificateBio.get());

    // The result of mkpath is not tested here; a folder that could not be made shows up as the
    // open error of writeNewFile.
    for (const QString &path : {certificatePath, keyPath})
        QDir().mkpath(QFileInfo(path).absolutePath());
    // Both go to temporary names first and are renamed, the certificate
    // last: a stop at any point leaves either no certificate or a whole pair,
    // and a start that finds no certificate makes a new pair.
    const QByteArray keyTemp = QFile::encodeName(temporaryName(keyPath));
    const QByteArray certificateTemp = QFile::encodeName(temporaryName(certificatePath));
    bool ok = writeNewFile(temporaryName(keyPath), keyPem, 0600, error);
    // Wipes this copy of the private key whether or not the write worked; keyPem is not const for
    // that reason.
    OPENSSL_cleanse(keyPem.data(), size_t(keyPem.size()));
    ok = ok && writeNewFile(temporaryName(certificatePath), certificatePem, 0644, error);
    // The order matters: the old certificate goes before the new key arrives, so the two never
    // stand side by side. No old certificate (ENOENT) is fine. A directory in its place makes
    // unlink fail, and neither rename is tried.
    if (ok && (::unlink(QFile::encodeName(certificatePath).constData()) == 0 || errno == ENOENT) &&
        ::rename(keyTemp.constData(), QFile::encodeName(keyPath).constData()) == 0 &&
        ::rename(certificateTemp.constData(), QFile::encodeName(certificatePath).constData()) == 0)
        return true;
    // When a write failed, writeNewFile has already set the error. The message is built before the
    // unlinks below, which could change errno.
    if (ok)
        *error = QStringLiteral("cannot rename the new pair into place: %1")
                     .arg(QString::fromLocal8Bit(strerror(errno)));
    ::unlink(keyTemp.constData());
    ::unlink(certificateTemp.constData());
    return false;
}

// What stands at path when it is not a pair's usable half (a non-empty
// regular file, or a link to one): "missing", "empty", "a FIFO, not a regular
// file", ...; empty when it is usable.
QString unusableAs(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(native.constData(), &entry) != 0)
        return errno == ENOENT
                   ? QStringLiteral("missing")
                   : QStringLiteral("unreadable (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    // Starts as the entry itself, so only a link needs the second stat, and the tests below judge
    // what a link leads to.
    struct stat target = entry;
    if (S_ISLNK(entry.st_mode) && ::stat(native.constData(), &target) != 0) {
        // Saved at once, because looking up the link's target may change errno.
        const int why = errno;
        const QString points = QFile::symLinkTarget(path);
        return why == ENOENT ? QStringLiteral("a link to nothing (%1)").arg(points)
                             : QStringLiteral("a link that cannot be followed (%1: %2)")
                                   .arg(points, QString::fromLocal8Bit(strerror(why)));
    }
    if (S_ISREG(target.st_mode))
        return target.st_size > 0 ? QString() : QStringLiteral("empty");
    static const struct
    {
        mode_t type;
        const char *name;
    } kinds[] = {{S_IFDIR, "a directory"},
                 {S_IFIFO, "a FIFO"},
                 {S_IFSOCK, "a socket"},
                 {S_IFCHR, "a character device"},
                 {S_IFBLK, "a block device"}};
    QString kind = QStringLiteral("of an unknown kind");
    for (const auto &known : kinds) {
        // The type bits hold one value, not independent flags, so they are masked out and compared
        // whole.
        if ((target.st_mode & S_IFMT) == known.type)
            kind = QString::fromLatin1(known.name);
    }
    return kind + QStringLiteral(", not a regular file");
}

} // namespace

bool ServerIdentity::ensureSelfSigned(const QString &certificatePath, const QString &keyPath,
                                      QString *error)
{
    // Gives the code below a string to write to when the caller passed no error pointer.
    QString ignored;
    QString &why = error ? *error : ignored;
    const QString certificateState = unusableAs(certificatePath);
    const QString keyState = unusableAs(keyPath);
    if (certificateState.isEmpty() && keyState.isEmpty())
        return true;
    // Both files missing is the normal first start and gets no warning here. With a good
    // certificate and an empty key, the certificate's state is "" and not "missing", so the
    // warning names the key alone, and both files are made anew.
    if (certificateState != QLatin1String("missing") || keyState != QLatin1String("missing")) {
        // Half a pair, or something else in a file's place, serves no TLS:
        // it was cut off while being made, one file was lost or emptied, or
        // something was put there by mistake.
        QStringList found;
        if (!certificateState.isEmpty())
            found << certificatePath + QStringLiteral(" is ") + certificateState;
        if (!keyState.isEmpty())
            found << keyPath + QStringLiteral(" is ") + keyState;
        qWarning().noquote() << "TLS console server:"
                             << found.join(QStringLiteral("; ")) +
                                    QStringLiteral("; making a new certificate and key");
    }
    if (!generate(certificatePath, keyPath, &why)) {
        qWarning().noquote() << "TLS console server: no self-signed identity:" << why;
        return false;
    }
    // Read back from disk, so the logged fingerprint is that of the stored file. If it cannot be
    // parsed, the fingerprint is logged empty and the call still succeeds.
    const QList<QSslCertificate> made = QSslCertificate::fromPath(certificatePath, QSsl::Pem);
    qWarning().noquote() << "TLS console server: created a self-signed certificate"
                         << certificatePath << "SHA-256 fingerprint"
                         << (made.isEmpty() ? QString() : sha256Fingerprint(made.first()));
    return true;
}

// A SHA-256 digest has 32 bytes, so the text is 64 upper-case hex digits with 31 colons, 95
// characters.
QString ServerIdentity::sha256Fingerprint(const QSslCertificate &certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}
