// A day file of the event log written by root may hold texts of any length.
// The event-log PDF of a log with a 1 MiB and an 8 MiB text, as a console
// asks for it from the real agent, comes within seconds: each long text is
// cut with an ellipsis, its start shows, its end does not, and the events
// around it are all there.

#include "AgentFixture.h"
#include "CommonDirUtils.h"
#include "ConsoleRecordExchange.h"
#include "LogHistoryFiles.h"
#include "RecordMetaTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

namespace {
// Far below the minutes such texts took: lines wrapped in time that grew
// faster than their length.
constexpr qint64 kPdfBoundMs = 45000;

// Words that wrap as a text does, between a mark at its start and one at its
// end.
QByteArray longText(const QByteArray &start, const QByteArray &end, int bytes)
{
    QByteArray text = start + ' ';
    for (int i = 0; text.size() < bytes - end.size() - 1; ++i)
        text += "word" + QByteArray::number(i % 1000) + ' ';
    return text + end;
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestLogPdfLongTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerRecordMetaTypes();
        m_exchange.init();
    }
    void longEventTextsAreCut();

private:
    ConsoleRecordExchange m_exchange;
};

void TestLogPdfLongTexts::longEventTextsAreCut()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString programs = fixture.rooted("/usr/local/bin/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));

    // Yesterday's day file: the agent's own events go to today's.
    const QDate day = QDate::currentDate().addDays(-1);
    const qint64 noon = QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
    const auto record = [&](int minute, const QByteArray &text) {
        return LogHistoryFiles::stamp(noon + minute * 60000).toLatin1() + ",1001,\"" + text +
               "\"\n";
    };
    QByteArray log =
        record(0, "before the long texts") + record(1, longText("FIRSTLONG", "FIRSTEND", 1 << 20)) +
        record(2, "between the long texts") +
        record(3, longText("SECONDLONG", "SECONDEND", 8 << 20)) + record(4, "after the long texts");
    QVERIFY(QDir().mkpath(LogHistoryFiles::logDir(fixture.root())));
    QFile file(LogHistoryFiles::logDir(fixture.root()) + "/eventlog" + day.toString("MMdd") +
               ".txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(log), qint64(log.size()));
    file.close();
    log.clear();

    QVERIFY(fixture.startWithSimulator("on-line.scn"));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_exchange.logOn(&link));

    QElapsedTimer timer;
    timer.start();
    const QList<ExternalCommunicationDataClass> replies =
        m_exchange.exchange(&link, "DATA_ID_EVENTLOG_MAKE_PDF", {}, {}, 300000);
    const qint64 elapsed = timer.elapsed();
    qInfo("PDF of the long texts: %lld ms", elapsed);
    QVERIFY2(!replies.isEmpty(), "no reply to the PDF request");
    QCOMPARE(replies.first().getCommuError(), 0);
    QCOMPARE(replies.first()
                 .commandClassMap()
                 .value("MAKE_PDF_EVENTLOG")
                 .itemMap.value("ITEM_EVENTLOG_MAKE_PDF")
                 .toInt(),
             0);
    QVERIFY2(elapsed < kPdfBoundMs, qPrintable(QString::number(elapsed)));

    const QString folder = QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    const QStringList pdfs = QDir(folder).entryList({"EventLogCSV*.pdf"}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    const QString text = pdfText(folder + "/" + pdfs.first());
    for (const char *shown : {"before the long texts", "between the long texts",
                              "after the long texts", "FIRSTLONG", "SECONDLONG"})
        QVERIFY2(text.contains(QLatin1String(shown)), shown);
    QVERIFY(!text.contains("FIRSTEND"));
    QVERIFY(!text.contains("SECONDEND"));
    // Each cut text ends in an ellipsis.
    QCOMPARE(text.count(QChar(0x2026)), 2);
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLogPdfLongTexts)
#include "tst_logpdflongtexts.moc"
