/*
 * Checks the version text that MacOSUtil builds from etc/os-release below VYX_ROOT. Before each
 * row, init() points that variable at a new temporary directory; versionString() then writes the
 * row's content there and compares the returned bytes. Missing parts must vanish with their
 * separators, and a file without known keys gives the same empty result as no file.
 */
#include "MacOSUtil.h"

#include <QtTest>

class TestMacOSUtil : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous directory, so no row sees the file of an
        // earlier one.
        root.reset(new QTemporaryDir);
        QVERIFY(root->isValid());
        qputenv("VYX_ROOT", root->path().toLocal8Bit());
    }

    void versionString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");

        // PRETTY_NAME and VERSION are present but must not show: the text joins NAME and
        // VERSION_ID.
        QTest::newRow("name and version")
            << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                          "NAME=\"Debian GNU/Linux\"\n"
                          "VERSION_ID=\"12\"\n"
                          "VERSION=\"12 (bookworm)\"\n"
                          "ID=debian\n")
            << QByteArray("Debian GNU/Linux 12");
        QTest::newRow("with build") << QByteArray("NAME=Fedora\nVERSION_ID=39\nBUILD_ID=20231105\n")
                                    << QByteArray("Fedora 39 (20231105)");
        QTest::newRow("order of the file does not matter")
            << QByteArray("BUILD_ID=b7\nVERSION_ID=1.2\nNAME=Acme\n")
            << QByteArray("Acme 1.2 (b7)");
        QTest::newRow("no name") << QByteArray("VERSION_ID=\"10.12.6\"\nBUILD_ID=16G29\n")
                                 << QByteArray("10.12.6 (16G29)");
        QTest::newRow("only build") << QByteArray("BUILD_ID=rolling\n") << QByteArray("(rolling)");
        // Blanks before a key are skipped, and inside double quotes \" becomes " and \$ becomes $.
        QTest::newRow("quoting, comments and blanks")
            << QByteArray("# written by the installer\n\n  NAME='Single Quoted'\n"
                          "VERSION_ID=\"say \\\"x\\\" \\$HOME\"\n")
            << QByteArray("Single Quoted say \"x\" $HOME");
        QTest::newRow("no known keys") << QByteArray("ID=arch\n") << QByteArray();
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }

    void versionString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QVERIFY(QDir().mkpath(root->path() + "/etc"));
        QFile file(root->path() + "/etc/os-release");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QCOMPARE(MacOSUtil::GetMacOSXVersionString(), expected);
    }

    // Relies on init(): the new directory does not even have an etc folder.
    void missingFile() { QCOMPARE(MacOSUtil::GetMacOSXVersionString(), QByteArray()); }

private:
    QScopedPointer<QTemporaryDir> root;
};

QTEST_GUILESS_MAIN(TestMacOSUtil)
#include "tst_macosutil.moc"
