/*
 * Checks that the shutdown permission read from the parameter file defaults to allowed and is
 * withdrawn only by the value 0. Each test gets its own root directory through the environment,
 * writes the file there if it needs one, and reads it with a fresh object.
 */
#include "AppInfoParam.h"
#include "CommonDirUtils.h"

#include <QtTest>

class TestAppInfoParam : public QObject
{
    Q_OBJECT

private:
    QString paramFile() const
    {
        return QString::fromStdString(CommonDirUtils::instance()->concatPath(
            CommonDirUtils::instance()->getIniDir(), AppInfoParam::SENTREL_PARAM_FILE_NAME));
    }

private slots:
    // Runs before every test and every data row, so no parameter file is left over from the one
    // before; reset() also deletes the previous directory.
    void init()
    {
        root.reset(new QTemporaryDir);
        QVERIFY(root->isValid());
        qputenv("VYX_ROOT", root->path().toLocal8Bit());
    }

    void defaultAllowsShutdown() { QVERIFY(AppInfoParam().isOSShutdown()); }

    // A failed read must leave the default in place and must not create the file.
    void missingFile()
    {
        AppInfoParam param;
        QVERIFY(!param.readFileData());
        QVERIFY(param.isOSShutdown());
        QVERIFY(!QFile::exists(paramFile()));
    }

    void fromFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("shutdown");
        QTest::newRow("0 forbids") << QByteArray("[OS_PARAM]\nOS_SHUTDOWN_ENABLE=0\n") << false;
        QTest::newRow("1 allows") << QByteArray("[OS_PARAM]\nOS_SHUTDOWN_ENABLE=1\n") << true;
        QTest::newRow("any other text allows")
            << QByteArray("[OS_PARAM]\nOS_SHUTDOWN_ENABLE=no\n") << true;
        QTest::newRow("empty value allows")
            << QByteArray("[OS_PARAM]\nOS_SHUTDOWN_ENABLE=\n") << true;
        // A file without the key or the section still counts as read: fromFile() expects true from
        // readFileData() for these rows too.
        QTest::newRow("key missing keeps default") << QByteArray("[OS_PARAM]\nOTHER=0\n") << true;
        QTest::newRow("other section") << QByteArray("[OS]\nOS_SHUTDOWN_ENABLE=0\n") << true;
    }

    void fromFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, shutdown);
        QFile file(paramFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered text, which the reader would otherwise not find.
        file.close();

        AppInfoParam param;
        QVERIFY(param.readFileData());
        QCOMPARE(param.isOSShutdown(), shutdown);
        // A second object starts from the default again.
        QVERIFY(AppInfoParam().isOSShutdown());
    }

private:
    QScopedPointer<QTemporaryDir> root;
};

QTEST_GUILESS_MAIN(TestAppInfoParam)
#include "tst_appinfoparam.moc"
