#include "LogOutputFixture.h"
#include "OutputHtml.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

using namespace LogOutputFixture;

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<QStringList> table(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringList{
            QStringLiteral("2017-03-14 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
            QStringLiteral("Row %1 of the table").arg(i)};
    return rows;
}

const QStringList kTitles{QStringLiteral("Date and Time"), QStringLiteral("Event details")};
} // namespace

class TestOutputHtml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useRoot();
        const QString programs = root() + "/usr/local/bin/KAVEX/VYX/1.0";
        QDir().mkpath(programs);
        QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));
    }

    void headerAndTitleRow()
    {
        OutputHtml html;
        QCOMPARE(html.setHeaderHtml(),
                 QStringLiteral("<html>\n<head>\n<title>title</title>\n </head>\n<body>\n"));
        QCOMPARE(html.setTitleHtml({"A", "B<br>b"}, false, 0, {8, 24}),
                 QStringLiteral(
                     "<table border=\"0\" cellspacing=\"1\" bgcolor=\"#a0a0a0\">\n"
                     "<tr>\n"
                     "<td width=162 bgcolor=\"#f0f0f0\" align=\"left\" valign=\"middle\" "
                     "colspan=\"0\"><small>A</small></td>\n"
                     "<td width=487 bgcolor=\"#f0f0f0\" align=\"left\"><small>B<br>b</small></td>\n"
                     "</tr>\n"));
        QCOMPARE(html.setTitleHtml({}, true, 2, {}),
                 QStringLiteral("<table border=\"0\" cellspacing=\"1\" bgcolor=\"#a0a0a0\" "
                                "style=\"page-break-before:always\">\n"));
    }

    void widthHints()
    {
        // A title's longest word counts (a unit in brackets is a word of its
        // own), so a title breaks only between words; a short row counts as
        // an empty cell.
        QCOMPARE(OutputHtml::widthHints({"A very long title", "B", "C", "Input Frequency(Hz)",
                                         "Backup<br>Time(Min)", "CSV_TITLE_DATA_LOG_INPUT_VOLTAGE"},
                                        {{"short", QString(24, 'x')}, {"123456789"}}),
                 (QList<int>{9, 24, 8, 9, 8, 8}));
    }

    // The data log's eleven columns of short numbers: every title word stays
    // whole on the page.
    void pdfTitlesBreakOnlyBetweenWords()
    {
        const QStringList titles{"Date and Time",
                                 "Input Voltage(V)",
                                 "Output Voltage(V)",
                                 "Input Frequency(Hz)",
                                 "Output Frequency(Hz)",
                                 "Load Capacity(%)",
                                 "Internal Temperature(C)",
                                 "Backup Time(Min)",
                                 "Battery Voltage(V)",
                                 "Battery Capacity(%)",
                                 "Status"};
        QList<QStringList> rows;
        for (int r = 0; r < 3; ++r)
            rows << QStringList{"2026-01-02 03:04:05",
                                "100",
                                "100",
                                "50.0",
                                "50.0",
                                "20",
                                "30",
                                "60",
                                "54.0",
                                "100",
                                "OK"};
        const QString path = root() + "/dataLog.pdf";
        OutputHtml().writePdf(path, titles, rows, 0, false);
        const QString text = run("/usr/bin/pdftotext", {"-raw", path, "-"});
        // Broken inside a word, "Frequenc" over "y(Hz)", no token holds it whole.
        const QStringList tokens =
            text.split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts);
        for (const char *word :
             {"Frequency", "Temperature", "Capacity", "Voltage", "(Hz)", "(Min)", "Status"}) {
            const bool whole = std::any_of(tokens.begin(), tokens.end(),
                                           [&](const QString &t) { return t.contains(word); });
            QVERIFY2(whole, qPrintable(QLatin1String(word) + " broken in:\n" + text));
        }
    }

    void cellsAndImages()
    {
        OutputHtml html;
        const QString rows =
            html.appendParamHtml({"T"}, {{"imgError", "imgerror", "a<b>b</b>"}}, 0, true, {8});
        QCOMPARE(rows, QStringLiteral(
                           "<tr>\n"
                           "<td bgcolor=\"#ffffff\" align=\"center\"><img src=\"://imgError.png\" "
                           "height=\"12\" width=\"12\">\n</td>\n"
                           "<td bgcolor=\"#ffffff\" align=\"center\">imgerror</td>\n"
                           "<td bgcolor=\"#ffffff\" align=\"center\">a<b>b</b></td>\n"
                           "</tr>\n</table>\n</body></html>\n"));
    }

    void tablesBreakAfterFiftyOneRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("rowsInLastTable");
        QTest::newRow("50") << 50 << 1 << 51;
        QTest::newRow("51") << 51 << 2 << 1;
        QTest::newRow("52") << 52 << 2 << 2;
        QTest::newRow("103") << 103 << 3 << 2;
    }
    void tablesBreakAfterFiftyOneRows()
    {
        QFETCH(int, rows);
        QFETCH(int, tables);
        QFETCH(int, rowsInLastTable);
        OutputHtml html;
        const QList<int> hints = OutputHtml::widthHints(kTitles, table(rows));
        const QString text = html.setTitleHtml(kTitles, false, 0, hints) +
                             html.appendParamHtml(kTitles, table(rows), 0, false, hints);
        QCOMPARE(text.count("<table "), tables);
        QCOMPARE(text.count("</table>"), tables);
        QCOMPARE(text.count("page-break-before:always"), tables - 1);
        const QString last = text.mid(text.lastIndexOf("<table "));
        QCOMPARE(last.count("<tr>"), rowsInLastTable); // the title row included
    }

    void pdfOfFiftyTwoRowsHasTwoPages()
    {
        const QString path = root() + "/eventLog.pdf";
        QList<QStringList> rows = table(52);
        rows[10][1] = QStringLiteral("imgWorning");
        OutputHtml().writePdf(path, kTitles, rows, 0, false);
        QVERIFY(QFileInfo(path).size() > 0);
        const QString info = run("/usr/bin/pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts")),
                 qPrintable(info));
        const QString text = run("/usr/bin/pdftotext", {"-layout", path, "-"});
        const QStringList pages = text.split('\f');
        QVERIFY(pages.size() >= 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY2(pages.at(p).contains("Date and Time"), qPrintable(pages.at(p)));
            QVERIFY(pages.at(p).contains("Event details"));
        }
        QVERIFY(pages.at(0).contains("Row 51 of the table"));
        QVERIFY(!pages.at(0).contains("Row 52 of the table"));
        QVERIFY(pages.at(1).contains("Row 52 of the table"));
        // The warning cell shows its picture, not its name.
        QVERIFY(!text.contains("imgWorning"));
        const QString images = run("/usr/bin/pdfimages", {"-list", path});
        QVERIFY2(images.contains(QRegularExpression("\\s12\\s+12\\s")), qPrintable(images));
    }

    void failedPrintLeavesNoFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("exits 1") << "exit1";
        QTest::newRow("exits 0, prints nothing") << "silent";
        QTest::newRow("missing") << "absent";
    }
    void failedPrintLeavesNoFile()
    {
        QFETCH(QString, writer);
        const QString stub = root() + "/exit1";
        writeFile(stub, "#!/bin/sh\necho partial > \"$1\"\nexit 1\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(root() + "/silent", "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(root() + "/silent",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = root() + "/failed.pdf";
        writeFile(path, "older");
        OutputHtml html(root() + "/" + writer, 10000);
        // The agent's own log names the helper it ran and why nothing came.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^PDF " + QRegularExpression::escape(path) + " not written by " +
                               QRegularExpression::escape(root() + "/" + writer) + ": .+"));
        html.writePdf(path, kTitles, table(3), 0, false);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(root()).entryList({".pdf-*"}, QDir::Dirs | QDir::Hidden), QStringList());
    }

    // The writer prints into a folder of its own beside the target; only its
    // finished document gets the final name.
    void printedDocumentIsRenamedIntoPlace()
    {
        const QString stub = root() + "/placing";
        writeFile(stub, "#!/bin/sh\n"
                        "final=\"$(dirname \"$(dirname \"$1\")\")/$(basename \"$1\")\"\n"
                        "[ -e \"$final\" ] && exit 3\n"
                        "[ \"$(dirname \"$1\")\" = \"$(dirname \"$final\")\" ] && exit 4\n"
                        "printf whole > \"$1\"\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = root() + "/placed.pdf";
        OutputHtml(stub, 10000).writePdf(path, kTitles, table(3), 0, false);
        QFile placed(path);
        QVERIFY(placed.open(QIODevice::ReadOnly));
        QCOMPARE(placed.readAll(), QByteArray("whole"));
        QCOMPARE(QDir(root()).entryList({".pdf-*"}, QDir::Dirs | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOutputHtml)
#include "tst_outputhtml.moc"
