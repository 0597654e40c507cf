/*
 * Exercises the shared CommonLogger by running each test inside its own temporary working
 * directory, where the log files then appear and can be listed and read back. The logger keeps its
 * on/off switch between tests, so init() turns output on again after changing directory. The path
 * joining tests call static functions and touch no files. The file tests cover the hourly name,
 * the byte order mark, the line format and the switch.
 */
#include "CommonLogger.h"

#include <QtTest>

class TestCommonLogger : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The directory of the previous test is deleted here, after cleanup() has already moved
        // the process out of it.
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        // Must be read before setCurrent(), or cleanup() would return to the temporary directory
        // instead of the starting one.
        previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir->path()));
        CommonLogger::instance()->setOutputLogFile(true);
    }

    void cleanup() { QDir::setCurrent(previousDir); }

    void concatPath_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty head") << ""
                                    << "file.log"
                                    << "file.log";
        QTest::newRow("joined") << "/var/log"
                                << "file.log"
                                << "/var/log/file.log";
        QTest::newRow("head ends with separator") << "/var/log/"
                                                  << "file.log"
                                                  << "/var/log/file.log";
        QTest::newRow("root") << "/"
                              << "x"
                              << "/x";
    }

    void concatPath()
    {
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, expected);
        QCOMPARE(CommonLogger::concatPath(head, tail), expected);
    }

    void concatPaths_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no parts") << "/a" << QStringList{} << "/a";
        QTest::newRow("several") << "/a" << QStringList{"b", "c"} << "/a/b/c";
        QTest::newRow("part ends with separator") << "/a/" << QStringList{"b/", "c"} << "/a/b/c";
        QTest::newRow("empty head") << "" << QStringList{"b", "c"} << "b/c";
        // An empty head joined with an empty part stays empty, so no separator is put before "c"
        // and the result does not turn into an absolute path.
        QTest::newRow("empty head and first part") << "" << QStringList{"", "c"} << "c";
    }

    void concatPaths()
    {
        QFETCH(QString, head);
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QCOMPARE(CommonLogger::concatPaths(head, parts), expected);
    }

    void writesHourlyFileWithOneByteOrderMark()
    {
        // The file name carries the hour, so it is sampled on both sides of the writes and either
        // value is accepted.
        const QString before = QDateTime::currentDateTime().toString("yyyyMMddhh");
        CommonLogger::instance()->outputLogFile(QString::fromUtf8("first line: \u00e4\u4e2d"));
        CommonLogger::instance()->outputLogFile("second");
        const QString after = QDateTime::currentDateTime().toString("yyyyMMddhh");

        const QStringList files = QDir(dir->path()).entryList(QDir::Files);
        QCOMPARE(files.size(), before == after ? 1 : 2); // an hour may have turned meanwhile
        QVERIFY(files.first() == "ServiceSample_" + before + ".log" ||
                files.first() == "ServiceSample_" + after + ".log");
        // The checks below expect both lines in one file.
        if (files.size() != 1)
            return;

        QFile file(dir->filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray content = file.readAll();
        QVERIFY(content.startsWith("\xEF\xBB\xBF"));
        // Once the three leading bytes are gone, another mark would mean that the second call
        // wrote one in the middle of the file.
        content.remove(0, 3);
        QVERIFY(!content.contains("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(content).split('\n');
        // Two lines that each end in a newline split into three pieces, the last one empty.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), QString());
        const QRegularExpression form(R"(^\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}\] (.*)$)");
        // captured(1) is empty when the line does not match, so a wrong timestamp format fails
        // here too.
        QCOMPARE(form.match(lines[0]).captured(1), QString::fromUtf8("first line: \u00e4\u4e2d"));
        QCOMPARE(form.match(lines[1]).captured(1), QString("second"));
    }

    void ownPattern()
    {
        CommonLogger::instance()->outputLogFile("Other_%1.txt", "x");
        const QStringList files = QDir(dir->path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The hour stamp yyyyMMddhh that replaces %1 has 4+2+2+2 = 10 digits.
        QVERIFY(QRegularExpression(R"(^Other_\d{10}\.txt$)").match(files.first()).hasMatch());
    }

    void switchedOffWritesNothing()
    {
        // This setting outlives the test in the shared instance; init() turns it back on.
        CommonLogger::instance()->setOutputLogFile(false);
        CommonLogger::instance()->outputLogFile("nothing");
        QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    }

private:
    QScopedPointer<QTemporaryDir> dir;
    QString previousDir;
};

QTEST_GUILESS_MAIN(TestCommonLogger)
#include "tst_commonlogger.moc"
