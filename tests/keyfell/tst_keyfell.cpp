#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kUsage =
    QStringLiteral("[Usage] Keyfell -Z {SHA1-of-Certificate} [-t keychain-path] [-h]");
const QString kBuiltInKeychain = QStringLiteral("var/lib/KAVEX/VYX/1.0/DATA/Keychain.pem");
const QString kSettingsFile = QStringLiteral("var/lib/KAVEX/VYX/1.0/INI/Keychain.ini");

struct Run
{
    QStringList lines;
    QByteArray standardError;
    int exitCode = -1;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

class TestKeyfell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void arguments_data();
    void arguments();
    void typosTouchNoKeychain_data();
    void typosTouchNoKeychain();
    void deletionKeepsTheRestAndTheFile();
    void aLinkedKeychainIsRewrittenInPlace();
    void aKeyAnotherCertificateUsesStays();
    void keychainsWithoutIdentities_data();
    void keychainsWithoutIdentities();
    void defaultKeychain_data();
    void defaultKeychain();

private:
    QByteArray openssl(const QStringList &arguments);
    // Makes a self-signed certificate: with a new key of keyType when *key is
    // empty (the key is returned there), otherwise with *key.
    void makeCertificate(const QString &name, const QString &keyType, QByteArray *certificate,
                         QByteArray *key);
    QString fingerprint(const QByteArray &certificate);
    Run keyfell(const QStringList &arguments);
    QStringList substituted(const QStringList &arguments) const;
    QString rootPath(const QString &relative) const { return m_root->filePath(relative); }

    QTemporaryDir m_work;
    QScopedPointer<QTemporaryDir> m_root;
    QString m_openssl;
    // Identity A, held twice in the keychain, and identity C; D and E are
    // certificates without their keys.
    QByteArray m_certA, m_keyA, m_certA2, m_certC, m_keyC, m_certD, m_certE;
    QString m_digestA; // as the openssl command prints it: "AB:CD:..."
    QString m_digestC;
    QByteArray m_keychain; // the full keychain
    QByteArray m_keptWithoutA;
    QByteArray m_keptWithoutC;
    QString m_named;
};

QByteArray TestKeyfell::openssl(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_work.path());
    process.start(m_openssl, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

void TestKeyfell::makeCertificate(const QString &name, const QString &keyType,
                                  QByteArray *certificate, QByteArray *key)
{
    const QString keyFile = name + ".key";
    const QString certificateFile = name + ".crt";
    QStringList arguments{"req",   "-x509",       "-nodes", "-days",        "2",
                          "-subj", "/CN=" + name, "-out",   certificateFile};
    if (key != nullptr && !key->isEmpty()) {
        QVERIFY(writeFile(m_work.filePath(keyFile), *key));
        arguments << "-key" << keyFile;
    } else {
        arguments << "-newkey" << keyType << "-keyout" << keyFile;
        if (keyType == "ec")
            arguments << "-pkeyopt"
                      << "ec_paramgen_curve:prime256v1";
    }
    openssl(arguments);
    *certificate = readAll(m_work.filePath(certificateFile));
    QVERIFY2(certificate->startsWith("-----BEGIN CERTIFICATE-----"), certificate->constData());
    if (key != nullptr && key->isEmpty()) {
        *key = readAll(m_work.filePath(keyFile));
        QVERIFY(key->contains("PRIVATE KEY-----"));
    }
}

QString TestKeyfell::fingerprint(const QByteArray &certificate)
{
    if (!writeFile(m_work.filePath("print.crt"), certificate))
        return QString();
    // "SHA1 Fingerprint=AB:CD:..."
    const QString line = QString::fromLatin1(openssl({"x509", "-in", "print.crt", "-noout",
                                                      "-fingerprint", "-sha1"}))
                             .trimmed();
    return line.section('=', 1);
}

void TestKeyfell::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_openssl = QStandardPaths::findExecutable("openssl");
    QVERIFY2(!m_openssl.isEmpty(), "the openssl command is needed");

    // A's digest must end in a byte below 0x10, so that its last pair can
    // also be written as one digit (the 39-digit case).
    for (int attempt = 0; attempt < 400; ++attempt) {
        m_keyA.clear();
        makeCertificate("A", "ec", &m_certA, &m_keyA);
        if (QTest::currentTestFailed())
            return;
        const QByteArray der =
            QByteArray::fromBase64(m_certA.split('\n').mid(1, m_certA.count('\n') - 2).join());
        const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha1);
        if (digest.size() == 20 && digest.at(19) > 0 && digest.at(19) < 0x10)
            break;
    }
    m_digestA = fingerprint(m_certA);
    QCOMPARE(m_digestA.size(), 59);
    QVERIFY(m_digestA.section(':', -1).startsWith('0'));
    QVERIFY(!m_digestA.endsWith(":00"));
    makeCertificate("A2", QString(), &m_certA2, &m_keyA);

    makeCertificate("C", "rsa:2048", &m_certC, &m_keyC);
    m_digestC = fingerprint(m_certC);
    QByteArray unusedKey;
    makeCertificate("D", "ec", &m_certD, &unusedKey);
    unusedKey.clear();
    makeCertificate("E", "ec", &m_certE, &unusedKey);
    QVERIFY(m_keyA.contains("-----BEGIN PRIVATE KEY-----"));
    QVERIFY(m_keyC.contains("PRIVATE KEY-----"));

    const QByteArray comment = "# test keychain\n";
    m_keychain = comment + m_certA + m_keyA + m_certD + m_certC + m_keyC + m_certA + m_certE;
    m_keptWithoutA = comment + m_certD + m_certC + m_keyC + m_certE;
    m_keptWithoutC = comment + m_certA + m_keyA + m_certD + m_certA + m_certE;
}

void TestKeyfell::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    m_named = rootPath("kc.pem");
    QVERIFY(writeFile(m_named, m_keychain));
    QVERIFY(writeFile(rootPath(kBuiltInKeychain), m_keychain));
}

Run TestKeyfell::keyfell(const QStringList &arguments)
{
    Run run;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VYX_ROOT", m_root->path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_root->path());
    process.start(KEYFELL_PROGRAM, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    run.lines = out.split('\n');
    // Every message ends with a line feed.
    if (run.lines.last().isEmpty())
        run.lines.removeLast();
    else
        run.lines << "(no line feed at the end)";
    run.standardError = process.readAllStandardError();
    run.exitCode = process.exitCode();
    return run;
}

QStringList TestKeyfell::substituted(const QStringList &arguments) const
{
    QString plain = m_digestA;
    plain.remove(':');
    // The last pair written as its one digit: 39 digits in all.
    QString digits39 = plain.left(38) + plain.right(1);
    QString spaced = m_digestA.toLower();
    spaced.replace(':', ' ');
    QString mixed;
    for (int i = 0; i < plain.size(); ++i)
        mixed += i % 2 ? plain.at(i).toLower() : plain.at(i).toUpper();
    QString plainC = m_digestC;
    plainC.remove(':');

    QStringList result;
    for (QString argument : arguments) {
        argument.replace("{kc}", m_named);
        argument.replace("{missing}", rootPath("missing.pem"));
        argument.replace("{A:}", m_digestA);
        argument.replace("{A39}", digits39);
        argument.replace("{A }", spaced);
        argument.replace("{Aa}", mixed);
        argument.replace("{A}", plain.toLower());
        argument.replace("{C}", plainC);
        result << argument;
    }
    return result;
}

void TestKeyfell::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QByteArray>("namedAfter");
    QTest::addColumn<QByteArray>("defaultAfter");

    const QByteArray &all = m_keychain;
    const QByteArray &noA = m_keptWithoutA;
    const QStringList usage{kUsage};
    const QStringList lookup{"Lookup Keychain : {kc}"};
    const QStringList searchA{"Keychain Identity Count = 3",
                              "Check Certificate SHA1..",
                              "Mached!",
                              "Not Matched",
                              "Mached!",
                              "Deleting Identity Count = 2",
                              "Done."};
    const QStringList noMatch{"Keychain Identity Count = 3",
                              "Check Certificate SHA1..",
                              "Not Matched",
                              "Not Matched",
                              "Not Matched",
                              "No Identity found."};

    QTest::newRow("no arguments") << QStringList() << usage << all << all;
    QTest::newRow("-h first") << QStringList{"-h", "-Z", "{A}", "-t", "{kc}"} << usage << all
                              << all;
    QTest::newRow("-h last") << QStringList{"-Z", "{A}", "-t", "{kc}", "-h"} << usage << all << all;
    QTest::newRow("-h between -Z and its value")
        << QStringList{"-Z", "-h", "{A}", "-t", "{kc}"} << usage << all << all;
    QTest::newRow("-Z last") << QStringList{"-t", "{kc}", "-Z"} << usage << all << all;
    QTest::newRow("-Z twice, the later matches")
        << QStringList{"-Z", "{C}", "-t", "{kc}", "-Z", "{A}"} << lookup + searchA << noA << all;
    QTest::newRow("-Z twice, the later matches nothing")
        << QStringList{"-Z", "{A}", "-Z", QString(40, '0'), "-t", "{kc}"} << lookup + noMatch << all
        << all;
    QTest::newRow("-t twice, the later counts")
        << QStringList{"-t", "{missing}", "-Z", "{A}", "-t", "{kc}"} << lookup + searchA << noA
        << all;
    QTest::newRow("-t last searches the default keychain")
        << QStringList{"-Z", "{A}", "-t"} << searchA << all << noA;
    QTest::newRow("stray value first")
        << QStringList{"stray", "-Z", "{A}", "-t", "{kc}"} << lookup + searchA << noA << all;
    QTest::newRow("colons, upper case")
        << QStringList{"-Z", "{A:}", "-t", "{kc}"} << lookup + searchA << noA << all;
    QTest::newRow("blanks between pairs")
        << QStringList{"-Z", "{A }", "-t", "{kc}"} << lookup + searchA << noA << all;
    QTest::newRow("mixed case") << QStringList{"-Z", "{Aa}", "-t", "{kc}"} << lookup + searchA
                                << noA << all;
    QTest::newRow("39 digits, the last one a byte")
        << QStringList{"-Z", "{A39}", "-t", "{kc}"} << lookup + searchA << noA << all;
    QTest::newRow("no hexadecimal digit")
        << QStringList{"-Z", "xyz", "-t", "{kc}"} << lookup + noMatch << all << all;
    QTest::newRow("the other identity") << QStringList{"-Z", "{C}", "-t", "{kc}"}
                                        << lookup + QStringList{"Keychain Identity Count = 3",
                                                                "Check Certificate SHA1..",
                                                                "Not Matched",
                                                                "Mached!",
                                                                "Not Matched",
                                                                "Deleting Identity Count = 1",
                                                                "Done."}
                                        << m_keptWithoutC << all;
}

void TestKeyfell::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, namedAfter);
    QFETCH(QByteArray, defaultAfter);

    const Run run = keyfell(substituted(arguments));
    QCOMPARE(run.lines, substituted(expected));
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(m_named), namedAfter);
    QCOMPARE(readAll(rootPath(kBuiltInKeychain)), defaultAfter);
}

void TestKeyfell::typosTouchNoKeychain_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::newRow("lower-case -z") << QStringList{"-z", "{A}", "-t", "{kc}"} << "-z";
    QTest::newRow("joined -Zdigest") << QStringList{"-Z{A}", "-t", "{kc}"} << "-Z{A}";
    QTest::newRow("after a full command line")
        << QStringList{"-Z", "{A}", "-t", "{kc}", "--force"} << "--force";
}

void TestKeyfell::typosTouchNoKeychain()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);

    // An option it does not know ends it before it opens a keychain.
    const Run run = keyfell(substituted(arguments));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.lines, QStringList());
    QCOMPARE(QString::fromUtf8(run.standardError),
             "Keyfell: unknown option '" + substituted({option}).first() + "'\n" + kUsage + "\n");
    QCOMPARE(readAll(m_named), m_keychain);
    QCOMPARE(readAll(rootPath(kBuiltInKeychain)), m_keychain);
}

void TestKeyfell::deletionKeepsTheRestAndTheFile()
{
    QVERIFY(::chmod(QFile::encodeName(m_named).constData(), 0640) == 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(QFile::encodeName(m_named).constData(), 4321, 8765) == 0);

    const QStringList arguments = substituted({"-Z", "{A}", "-t", "{kc}"});
    Run run = keyfell(arguments);
    QCOMPARE(run.lines.last(), QString("Done."));
    QCOMPARE(readAll(m_named), m_keptWithoutA);

    struct stat st;
    QVERIFY(::stat(QFile::encodeName(m_named).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    if (root) {
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(8765));
    }
    // No temporary file is left beside the keychain.
    QCOMPARE(QDir(m_root->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kc.pem"});

    // The other identity is still one; A is gone.
    run = keyfell(arguments);
    QCOMPARE(run.lines,
             substituted({"Lookup Keychain : {kc}", "Keychain Identity Count = 1",
                          "Check Certificate SHA1..", "Not Matched", "No Identity found."}));
    QCOMPARE(readAll(m_named), m_keptWithoutA);
}

void TestKeyfell::aLinkedKeychainIsRewrittenInPlace()
{
    const QString link = rootPath("link.pem");
    QVERIFY(QFile::link(m_named, link));
    const Run run = keyfell(substituted({"-Z", "{A}", "-t", link}));
    QCOMPARE(run.lines.last(), QString("Done."));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(m_named), m_keptWithoutA);
}

void TestKeyfell::aKeyAnotherCertificateUsesStays()
{
    // A2 is another certificate for A's key.
    QVERIFY(writeFile(m_named, m_certA + m_certA2 + m_keyA));
    Run run = keyfell(substituted({"-Z", "{A}", "-t", "{kc}"}));
    QCOMPARE(run.lines, substituted({"Lookup Keychain : {kc}", "Keychain Identity Count = 2",
                                     "Check Certificate SHA1..", "Mached!", "Not Matched",
                                     "Deleting Identity Count = 1", "Done."}));
    QCOMPARE(readAll(m_named), m_certA2 + m_keyA);

    // With its last certificate gone the key goes too.
    QString digestA2 = fingerprint(m_certA2);
    run = keyfell(substituted({"-Z", digestA2, "-t", "{kc}"}));
    QCOMPARE(run.lines.last(), QString("Done."));
    QCOMPARE(readAll(m_named), QByteArray());
}

void TestKeyfell::keychainsWithoutIdentities_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("missing file") << "missing.pem" << QByteArray();
    QTest::newRow("a directory") << "dir.pem" << QByteArray();
    QTest::newRow("certificates without keys") << "certs.pem" << m_certD + m_certE;
    QTest::newRow("not PEM") << "junk.pem" << QByteArray("-----BEGIN CERTIFICATE-----\nx\n");
}

void TestKeyfell::keychainsWithoutIdentities()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    path = rootPath(path);
    if (path.endsWith("dir.pem"))
        QVERIFY(QDir().mkdir(path));
    else if (!content.isEmpty())
        QVERIFY(writeFile(path, content));

    // Never the default keychain in place of the named one.
    const Run run = keyfell(substituted({"-Z", "{A}", "-t", path}));
    QCOMPARE(run.lines, QStringList({"Lookup Keychain : " + path, "Check Certificate SHA1..",
                                     "No Identity found."}));
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(rootPath(kBuiltInKeychain)), m_keychain);
    QCOMPARE(readAll(m_named), m_keychain);
    if (!content.isEmpty())
        QCOMPARE(readAll(path), content);
    QCOMPARE(QDir(m_root->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             content.isEmpty() && !path.endsWith("dir.pem") ? 2 : 3);
}

void TestKeyfell::defaultKeychain_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("changedFile");

    QTest::newRow("no settings: the built-in path") << QByteArray() << kBuiltInKeychain;
    QTest::newRow("the setting names the keychain")
        << QByteArray("[OTHER]\nDEFAULT_KEYCHAIN=/nowhere\n[ KEYCHAIN ]\r\n"
                      "DEFAULT_KEYCHAIN = {root}/kc.pem\r\n")
        << "kc.pem";
    QTest::newRow("settings without the key")
        << QByteArray("[KEYCHAIN]\nOTHER=1\n") << kBuiltInKeychain;
    QTest::newRow("the setting names a missing keychain")
        << QByteArray("[KEYCHAIN]\nDEFAULT_KEYCHAIN={root}/missing.pem\n") << QString();
}

void TestKeyfell::defaultKeychain()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, changedFile);
    if (!settings.isEmpty())
        QVERIFY(writeFile(rootPath(kSettingsFile),
                          settings.replace("{root}", QFile::encodeName(m_root->path()))));

    const Run run = keyfell(substituted({"-Z", "{A}"}));
    if (changedFile.isEmpty()) {
        QCOMPARE(run.lines, QStringList({"Check Certificate SHA1..", "No Identity found."}));
    } else {
        QCOMPARE(run.lines.first(), QString("Keychain Identity Count = 3"));
        QCOMPARE(run.lines.last(), QString("Done."));
    }
    QCOMPARE(readAll(m_named), changedFile == "kc.pem" ? m_keptWithoutA : m_keychain);
    QCOMPARE(readAll(rootPath(kBuiltInKeychain)),
             changedFile == kBuiltInKeychain ? m_keptWithoutA : m_keychain);
}

QTEST_GUILESS_MAIN(TestKeyfell)
#include "tst_keyfell.moc"
