/*
 * Finds and removes certificate and key pairs in a PEM file by working on byte ranges of its text.
 * Each request reads the whole file, pemBlocks() marks where the blocks lie, decode() turns them
 * into entries, and pairs() matches certificates with keys. identities() returns the matched
 * certificates; remove() flags entries, copies the text around them and hands the result to
 * replaceContents(). Offsets in an entry are valid only for the text it was decoded from, so that
 * text is kept unchanged until the request is done.
 */
#include "Keychain.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// One "-----BEGIN label-----" ... "-----END label-----" block; end is just
// past the END line's line feed.
struct PemBlock
{
    std::string::size_type begin = 0;
    std::string::size_type end = 0;
    std::string label;
};

// A block decoded as a certificate or a private key (or neither).
struct Entry
{
    PemBlock block;
    std::shared_ptr<X509> certificate;
    std::shared_ptr<EVP_PKEY> key;
    bool removed = false;
};

// With a null text it only tests that the file opens and is a regular one, which is how open()
// uses it. A read interrupted by a signal is repeated; another error gives false, possibly with
// part of the file in text.
bool readRegularFile(const std::string &path, std::string *text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && text != nullptr) {
        text->clear();
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// Returns the complete blocks in file order and without overlap, which remove() relies on when it
// copies the gaps. Offsets include line ends, even a carriage return that is dropped for the
// comparison. A block without its END line is left out.
std::vector<PemBlock> pemBlocks(const std::string &text)
{
    static const std::string kBegin = "-----BEGIN ";
    static const std::string kDashes = "-----";
    std::vector<PemBlock> blocks;
    PemBlock open;
    bool inBlock = false;
    std::string::size_type pos = 0;
    while (pos < text.size()) {
        std::string::size_type eol = text.find('\n', pos);
        const std::string::size_type next = eol == std::string::npos ? text.size() : eol + 1;
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A BEGIN line inside an unfinished block starts the block afresh.
        if (line.size() > kBegin.size() + kDashes.size() &&
            line.compare(0, kBegin.size(), kBegin) == 0 &&
            line.compare(line.size() - kDashes.size(), kDashes.size(), kDashes) == 0) {
            open.begin = pos;
            open.label = line.substr(kBegin.size(), line.size() - kBegin.size() - kDashes.size());
            inBlock = true;
        } else if (inBlock && line == "-----END " + open.label + kDashes) {
            open.end = next;
            blocks.push_back(open);
            inBlock = false;
        }
        pos = next;
    }
    return blocks;
}

// Never asks for a passphrase: an encrypted key stays undecoded (its public
// half is unknown, so it pairs with no certificate).
int noPassphrase(char *, int, int, void *)
{
    // A negative length makes the PEM read fail at once, where OpenSSL's default callback would
    // prompt on the terminal.
    return -1;
}

bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Entry> decode(const std::string &text)
{
    std::vector<Entry> entries;
    for (const PemBlock &block : pemBlocks(text)) {
        Entry entry;
        entry.block = block;
        // BIO_new_mem_buf() takes an int length. A larger block gets no entry, so its text is
        // simply kept.
        if (block.end - block.begin > static_cast<std::string::size_type>(INT_MAX))
            continue;
        BIO *bio =
            BIO_new_mem_buf(text.data() + block.begin, static_cast<int>(block.end - block.begin));
        if (bio == nullptr)
            continue;
        if (block.label == "CERTIFICATE" || block.label == "X509 CERTIFICATE" ||
            block.label == "TRUSTED CERTIFICATE") {
            X509 *certificate = PEM_read_bio_X509_AUX(bio, nullptr, noPassphrase, nullptr);
            if (certificate != nullptr)
                entry.certificate.reset(certificate, X509_free);
        } else if (endsWith(block.label, "PRIVATE KEY")) {
            EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, noPassphrase, nullptr);
            if (key != nullptr)
                entry.key.reset(key, EVP_PKEY_free);
        }
        BIO_free(bio);
        entries.push_back(std::move(entry));
    }
    // Undecodable blocks are kept as they are; their errors concern nobody.
    ERR_clear_error();
    return entries;
}

bool pairs(const Entry &certificate, const Entry &key)
{
    if (!certificate.certificate || !key.key)
        return false;
    const EVP_PKEY *publicKey = X509_get0_pubkey(certificate.certificate.get());
    // EVP_PKEY_eq() gives 1 only for equal keys; 0 and the negative results for differing or
    // unsupported types all count as no pair.
    return publicKey != nullptr && EVP_PKEY_eq(publicKey, key.key.get()) == 1;
}

bool hasKey(const Entry &certificate, const std::vector<Entry> &entries)
{
    for (const Entry &key : entries) {
        if (pairs(certificate, key))
            return true;
    }
    return false;
}

bool writeAll(int fd, const std::string &text)
{
    std::string::size_type done = 0;
    // A write may take only part of the bytes, so done moves on by n; zero counts as failure to
    // keep the loop from spinning.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::string::size_type>(n);
    }
    return true;
}

// Writes text to a temporary file beside path and renames it over path, so
// a reader sees either the old or the new keychain, never a part of one. A
// link is followed: the file it names is replaced, the link stays. No backup
// is kept, since it would keep the removed keys.
bool replaceContents(const std::string &path, const std::string &text)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return false;
    const std::string target(resolved);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;

    const std::string::size_type slash = target.rfind('/');
    const std::string dir = target.substr(0, slash == 0 ? 1 : slash);
    // The same directory keeps the rename within one file system, as rename() requires: /a/k.pem
    // gets /a/.k.pem.XXXXXX, whose last six characters mkstemp() fills in.
    std::string temporary =
        target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    // The owner is kept where the process may set it (as root); elsewhere the
    // rewritten file is the writer's own.
    const bool owned = ::fchown(fd, st.st_uid, st.st_gid) == 0 || errno == EPERM;
    // The mode is set after the owner, since a change of owner can clear the set-id bits. fsync()
    // puts the data on disk before the rename makes it visible.
    bool ok =
        owned && writeAll(fd, text) && ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the directory makes the rename last through a crash. Its outcome is ignored because
    // the new contents are already in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

Keychain::Keychain(std::string path) : m_path(std::move(path)) {}

std::shared_ptr<Keychain> Keychain::open(const std::string &path)
{
    if (path.empty() || !readRegularFile(path, nullptr))
        return nullptr;
    return std::shared_ptr<Keychain>(new Keychain(path));
}

bool Keychain::identities(std::vector<KeychainIdentity> *found) const
{
    std::string text;
    if (!readRegularFile(m_path, &text))
        return false;
    const std::vector<Entry> entries = decode(text);
    // found is cleared only after a successful read, so a false result leaves it as it was.
    found->clear();
    for (const Entry &entry : entries) {
        if (hasKey(entry, entries)) {
            found->emplace_back(m_path,
                                text.substr(entry.block.begin, entry.block.end - entry.block.begin),
                                entry.certificate);
        }
    }
    return true;
}

bool Keychain::remove(const std::vector<KeychainIdentity> &items, int *removed) const
{
    *removed = 0;
    std::string text;
    if (!readRegularFile(m_path, &text))
        return false;
    std::vector<Entry> entries = decode(text);

    for (const KeychainIdentity &item : items) {
        if (item.keychainPath() != m_path)
            continue;
        for (Entry &entry : entries) {
            // An entry already flagged is passed over, so a certificate held twice and listed
            // twice loses both blocks, but listed once only the first.
            if (!entry.removed && entry.certificate &&
                text.compare(entry.block.begin, entry.block.end - entry.block.begin,
                             item.certificatePem()) == 0 &&
                hasKey(entry, entries)) {
                entry.removed = true;
                ++*removed;
                break;
            }
        }
    }
    if (*removed == 0)
        return true;

    // This waits until the certificates are flagged. With certificates A and B on one key,
    // removing A alone sets both flags and the key stays; removing both leaves usedByKept false
    // and the key goes. A key with no certificate sets neither and stays.
    for (Entry &key : entries) {
        if (!key.key)
            continue;
        bool usedByRemoved = false;
        bool usedByKept = false;
        for (const Entry &certificate : entries) {
            if (!pairs(certificate, key))
                continue;
            (certificate.removed ? usedByRemoved : usedByKept) = true;
        }
        key.removed = usedByRemoved && !usedByKept;
    }

    std::string kept;
    std::string::size_type pos = 0;
    // With 100 bytes of text and a removed block from 20 up to 50, this appends bytes 0 to 19, and
    // the final append adds 50 to 99.
    for (const Entry &entry : entries) {
        if (!entry.removed)
            continue;
        kept.append(text, pos, entry.block.begin - pos);
        pos = entry.block.end;
    }
    kept.append(text, pos, std::string::npos);
    if (!replaceContents(m_path, kept)) {
        *removed = 0;
        return false;
    }
    return true;
}
