#include "CommonDirUtils.h"
#include "LocalIpcNames.h"
#include "SingleLocalClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

// A message to a peer that never answers must not hold up the program's
// exit. Once the application quits, no event loop of the thread runs any
// more, so the wait has to end at once instead of lasting to its deadline.
// Its own program, because the quit cannot be undone for later cases.
class TestLocalClientWhileQuitting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        qputenv("VYX_ROOT", root.path().toLocal8Bit());
        QString dir = MAC_TEMPORARY();
        dir.chop(1);
        CommonDirUtils::instance()->createDir(dir.toStdString());
    }

    void waitEndsOnceTheApplicationQuits()
    {
        // Listens, but nothing here accepts or answers once the loops end.
        QLocalServer silent;
        QVERIFY(silent.listen(MAC_TEMPORARY() + QStringLiteral("silent")));

        QCoreApplication::quit();
        SingleLocalClient client;
        QElapsedTimer timer;
        timer.start();
        const int result = client.senderMessageForWait(QStringLiteral("silent"),
                                                       QStringLiteral("NOTICE"), {}, nullptr,
                                                       nullptr, 60000);
        QVERIFY(result != SingleLocalClient::ResultReplied);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

private:
    QTemporaryDir root{QStringLiteral("/tmp/vyxquit-XXXXXX")};
};

QTEST_GUILESS_MAIN(TestLocalClientWhileQuitting)
#include "tst_localclientwhilequitting.moc"
