// A helper program that is not installed is said as such in the default log,
// once for each program however often its runs fail; one that is there is
// not mentioned.

#include "HelperProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Filled by collect() while that handler is installed, and emptied before the two reports of each
// row.
QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
}
} // namespace

class TestHelperProgram : public QObject
{
    Q_OBJECT

private slots:
    void saidOnceWhenMissing_data();
    void saidOnceWhenMissing();
};

void TestHelperProgram::saidOnceWhenMissing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("installed");
    QTest::newRow("path of a missing program") << "/usr/bin/vyx-no-such-zip" << false;
    QTest::newRow("name missing from PATH") << "vyx-no-such-pgrep" << false;
    QTest::newRow("path of an installed program") << "/bin/sh" << true;
    QTest::newRow("name found in PATH") << "sh" << true;
    // "@plain" and "@folder" stand for paths that exist only once the row runs; the test swaps
    // them for paths in its temporary directory.
    QTest::newRow("file that is not executable") << "@plain" << false;
    QTest::newRow("folder") << "@folder" << false;
}

void TestHelperProgram::saidOnceWhenMissing()
{
    QFETCH(QString, program);
    QFETCH(bool, installed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (program == "@plain") {
        program = dir.filePath("zip");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QFile creates the file without execute permission, so even a proper script line does not
        // make it count as installed.
        QVERIFY(file.write("#!/bin/sh\n") > 0);
    } else if (program == "@folder") {
        program = dir.path();
    }
    QCOMPARE(HelperProgram::isInstalled(program), installed);

    warnings.clear();
    // The handler is swapped in for the two reports only, so that messages from Qt Test and from
    // the checks go their normal way.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    const bool first = HelperProgram::reportIfMissing(program, "zip", "saves fail");
    const bool second = HelperProgram::reportIfMissing(program, "zip", "saves fail");
    qInstallMessageHandler(previous);
    QCOMPARE(first, !installed);
    QCOMPARE(second, !installed);
    if (installed) {
        QCOMPARE(warnings, QStringList());
    } else {
        // Both calls return true for a missing program, yet the list holds a single warning: the
        // second call reports by its result alone.
        QCOMPARE(warnings, QStringList{program + " is not installed: saves fail (package zip)"});
    }
}

QTEST_GUILESS_MAIN(TestHelperProgram)
#include "tst_helperprogram.moc"
