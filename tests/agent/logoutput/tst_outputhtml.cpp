/*
 * Turns event and data tables into HTML and PDF and inspects the results from outside. The HTML
 * cases compare the strings that OutputHtml builds; the PDF cases print through writePdf(), or
 * stage day files for OutputLogPdf to gather and write, then mostly read the document back with
 * pdfinfo, pdftotext and pdfimages. The helpers at the top generate the same rows on each run, so
 * page counts and reference texts can be stated in advance. Files go below root(), where
 * initTestCase() first links the PDF writer; the last two tests put shell scripts in its place.
 */
#include "LogOutputFixture.h"
#include "OutputHtml.h"
#include "OutputLogPdf.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

using namespace LogOutputFixture;

namespace {
// Returns what the program printed, or an empty string when it could not start, took more than 30
// seconds or gave a non-zero exit code. An empty text fails a check for a page count or a word,
// but a check that something is absent would pass on it, so such checks need a positive one beside
// them.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Rows count from 1, so "Row 51 of the table" is at index 50. The minutes wrap at 60, which makes
// these times unique only within 60 rows.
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

// A staged day file as a log save leaves it: UTF-16 with a byte order mark,
// tab-separated, the titles first.
QByteArray stagedFile(const QStringList &titles, const QList<QStringList> &rows)
{
    QString text = titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // FF FE announces little-endian units, while utf16() hands them over in the machine's own
    // order, so mark and text agree on a little-endian host. size() counts 16-bit units and not
    // bytes, hence the factor 2.
    QByteArray bytes("\xff\xfe", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// Records lie 617 seconds apart, so record 1 is at 2026/03/01 00:10:17. Times grow strictly, which
// lets a lost, repeated or swapped record show, and even 6,500 records end in April 2026, which
// keeps the prefix "2026/" by which the page tests recognise a record.
QString recordTime(int i)
{
    return QDateTime(QDate(2026, 3, 1), QTime(0, 0))
        .addSecs(i * 617)
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// Event texts of every length a log holds: short, wrapping over two and
// three lines, markup characters, a long word without a space, CJK.
QList<QStringList> eventRows(int count, const QStringList &texts)
{
    QList<QStringList> rows;
    // The index strides by 7 and shifts one further after five rows, which mixes the lengths
    // without randomness: with four texts, rows 0 to 5 take texts 0, 3, 2, 1, 0, 0. The list must
    // not be empty, as its size is the divisor.
    for (int i = 0; i < count; ++i)
        rows << QStringList{recordTime(i), texts.at((i * 7 + i / 5) % texts.size())};
    return rows;
}

// These texts and their order decide the line breaks in the stored page text of the "event log"
// case. A changed word, or an added entry, which also changes the divisor in eventRows(), needs a
// new reference text.
const QStringList kEnglishEvents{
    QStringLiteral("The UPS started."),
    QStringLiteral("Communication with the UPS was established (port /dev/ttyUSB0)."),
    QStringLiteral("A power failure occurred. The UPS is supplying power from its battery; the "
                   "operating system will be shut down in 300 seconds unless mains power "
                   "returns before then."),
    QStringLiteral("Script \"notify <admin> & log\" ended with exit code 1 after 2 s."),
    QStringLiteral("Mains power returned."),
    QStringLiteral("The settings file /var/lib/KAVEX/VYX/1.0/INI/UPSParam.ini.backup-20260301-"
                   "000000-replaced-by-the-import could not be read."),
    QStringLiteral("Self test passed."),
    QStringLiteral("Remote agent 192.168.10.24 (server-rack-3.example.internal) registered; its "
                   "shutdown follows this agent's with a delay of 120 seconds, and it is told "
                   "of every power failure and every return of mains power as it happens, "
                   "over the agent network."),
};
const QStringList kCjkEvents{
    QStringLiteral("UPSが起動しました。"),
    QStringLiteral("停電が発生しました。バッテリ運転中です。300秒後にOSをシャットダウンします。"),
    QStringLiteral("UPS已启动。"),
    QStringLiteral(
        "发生停电。UPS正在使用电池供电，操作系统将在300秒后关闭，除非在此之前恢复市电供电。"
        "请保存您的工作。"),
    QStringLiteral("スクリプト「通知」が終了コード1で終了しました。"),
    QStringLiteral("商用電源が復旧しました。"),
};

// The characters 入, 力 and 日 have look-alikes among the Kangxi radicals, which gives the check of
// the PDF's text something to catch.
const QStringList kJapaneseEvents{
    QStringLiteral("入力電源異常が発生しました。"),
    QStringLiteral("停電が発生しました。バッテリ運転中です。300秒後にOSをシャットダウンします。"),
    QStringLiteral("商用電源が復旧しました。"),
    QStringLiteral("日時の設定を変更しました。"),
};
const QStringList kChineseEvents{
    QStringLiteral("输入电源异常。"),
    QStringLiteral(
        "发生停电。UPS正在使用电池供电，操作系统将在300秒后关闭，除非在此之前恢复市电供电。"),
    QStringLiteral("市电已恢复。"),
};
const QStringList kJapaneseEventTitles{QStringLiteral("日時"), QStringLiteral("イベント内容")};
const QStringList kChineseEventTitles{QStringLiteral("日期时间"), QStringLiteral("事件内容")};

QList<QStringList> dataRows(int count)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        // Indexes 31 to 36 of each 37 play a spell on battery: input voltage 0, input frequency
        // 0.0, status "Battery". The other numbers cycle with different periods, the load from 10
        // to 54 and the capacity from 100 down to 41, so their widths vary down a column. The
        // eleven fields follow the order of kDataTitles and must stay as many.
        const bool battery = i % 37 > 30;
        rows << QStringList{recordTime(i),
                            battery ? QStringLiteral("0") : QString::number(98 + i % 7),
                            QString::number(100 + i % 3),
                            battery ? QStringLiteral("0.0") : QStringLiteral("50.%1").arg(i % 10),
                            QStringLiteral("50.0"),
                            QString::number(10 + i % 45),
                            QString::number(25 + i % 9),
                            QString::number(20 + i % 300),
                            QStringLiteral("27.%1").arg(i % 10),
                            QString::number(100 - i % 60),
                            battery ? QStringLiteral("Battery") : QStringLiteral("OK")};
    }
    return rows;
}

const QStringList kDataTitles{"Date and Time",
                              "Input Voltage(V)",
                              "Output Voltage(V)",
                              "Input Frequency(Hz)",
                              "Output Frequency(Hz)",
                              "Load Capacity(%)",
                              "Internal Temperature(\u2103)",
                              "Backup Time(Min)",
                              "Battery Voltage(V)",
                              "Battery Capacity(%)",
                              "Status"};
const QStringList kJapaneseDataTitles{QStringLiteral("日時"),
                                      QStringLiteral("入力電圧(V)"),
                                      QStringLiteral("出力電圧(V)"),
                                      QStringLiteral("入力周波数(Hz)"),
                                      QStringLiteral("出力周波数(Hz)"),
                                      QStringLiteral("負荷容量(%)"),
                                      QStringLiteral("内部温度(℃)"),
                                      QStringLiteral("バックアップ時間(Min)"),
                                      QStringLiteral("バッテリ電圧(V)"),
                                      QStringLiteral("バッテリ容量(%)"),
                                      QStringLiteral("状態")};

QString sourceFile(const QString &name)
{
    return QStringLiteral(VYX_TEST_SOURCE_DIR "/") + name;
}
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
        // QFile::link() does not replace an existing name, so a link left from an earlier run
        // would make it return false. A failure here, in initTestCase(), keeps all the other tests
        // from running.
        QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));
    }

    void headerAndTitleRow()
    {
        OutputHtml html;
        QCOMPARE(html.setHeaderHtml(),
                 QStringLiteral("<html>\n<head>\n<title>title</title>\n </head>\n<body>\n"));
        // The widths are shares of 650 in proportion to the hints, cut to whole numbers: 8 of 32
        // gives 162.5, so 162, and 24 of 32 gives 487.5, so 487. The break tag inside a title is
        // not escaped.
        QCOMPARE(html.setTitleHtml({"A", "B<br>b"}, false, 0, {8, 24}),
                 QStringLiteral(
                     "<table border=\"0\" cellspacing=\"1\" bgcolor=\"#a0a0a0\">\n"
                     "<tr>\n"
                     "<td width=162 bgcolor=\"#f0f0f0\" align=\"left\" valign=\"middle\" "
                     "colspan=\"0\"><small>A</small></td>\n"
                     "<td width=487 bgcolor=\"#f0f0f0\" align=\"left\"><small>B<br>b</small></td>\n"
                     "</tr>\n"));
        // Without titles only the opening table tag comes out, with no empty row behind it.
        QCOMPARE(html.setTitleHtml({}, true, 2, {}),
                 QStringLiteral("<table border=\"0\" cellspacing=\"1\" bgcolor=\"#a0a0a0\" "
                                "style=\"page-break-before:always\">\n"));
    }

    // No hint here falls below 8, which even "C" gets. In the first column the cell 123456789 wins
    // with 9 over the five letters of "title", and the underscored name gives 8, not its 32
    // characters. The CJK values agree with one and a half per character, rounded up: six katakana
    // make 9, and five characters in a cell make 7.5, so 8.
    void widthHints()
    {
        // A title's longest word counts (a unit in brackets is a word of its
        // own), so a title breaks only between words; a short row counts as
        // an empty cell.
        QCOMPARE(OutputHtml::widthHints({"A very long title", "B", "C", "Input Frequency(Hz)",
                                         "Backup<br>Time(Min)", "CSV_TITLE_DATA_LOG_INPUT_VOLTAGE"},
                                        {{"short", QString(24, 'x')}, {"123456789"}}),
                 (QList<int>{9, 24, 8, 9, 8, 8}));
        // A CJK character of a title is printed wider than a Latin one, and a
        // Japanese title has words where katakana and kanji meet.
        QCOMPARE(OutputHtml::widthHints({QStringLiteral("バックアップ時間(Min)"),
                                         QStringLiteral("日時"), QStringLiteral("状態")},
                                        {{"x", QStringLiteral("停電が発生"), "OK"}}),
                 (QList<int>{9, 8, 8}));
        // Three Latin letters and five CJK characters: 3 + 7.5, rounded up to 11. The last
        // character takes two UTF-16 units but counts once.
        QCOMPARE(OutputHtml::textWidth(QStringLiteral("UPS已启动。\U00020BB7")), 11);
    }

    // The data log's eleven columns of short numbers: every title word stays
    // whole on the page.
    void pdfTitlesBreakOnlyBetweenWords_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("English") << QStringList{"Date and Time",
                                                "Input Voltage(V)",
                                                "Output Voltage(V)",
                                                "Input Frequency(Hz)",
                                                "Output Frequency(Hz)",
                                                "Load Capacity(%)",
                                                "Internal Temperature(C)",
                                                "Backup Time(Min)",
                                                "Battery Voltage(V)",
                                                "Battery Capacity(%)",
                                                "Status"}
                                 << QStringList{"Frequency", "Temperature", "Capacity", "Voltage",
                                                "(Hz)",      "(Min)",       "Status"};
        QTest::newRow("Japanese") << kJapaneseDataTitles
                                  << QStringList{QStringLiteral("バックアップ"),
                                                 QStringLiteral("入力周波数"),
                                                 QStringLiteral("出力周波数"),
                                                 QStringLiteral("バッテリ"),
                                                 QStringLiteral("(Min)"),
                                                 QStringLiteral("(Hz)")};
    }
    void pdfTitlesBreakOnlyBetweenWords()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, words);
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
        // With -raw the text comes in the order it was drawn, not as columns side by side, so the
        // pieces of a title follow each other. The split below also cuts at zero-width spaces,
        // which \s does not match.
        const QString text = run("/usr/bin/pdftotext", {"-raw", path, "-"});
        // Broken inside a word, "Frequenc" over "y(Hz)", no token holds it whole.
        const QStringList tokens =
            text.split(QRegularExpression("[\\s\\x{200B}]+"), Qt::SkipEmptyParts);
        // Part of a token is enough, because a unit may stay attached: "Frequency(Hz)" holds both
        // "Frequency" and "(Hz)".
        for (const QString &word : words) {
            const bool whole = std::any_of(tokens.begin(), tokens.end(),
                                           [&](const QString &t) { return t.contains(word); });
            QVERIFY2(whole, qPrintable(word + " broken in:\n" + text));
        }
    }

    void cellsAndImages()
    {
        // A cell equal to imgError becomes an image, while imgerror stays text, so the match
        // depends on case. Markup in a cell passes through as it is. All three cells come out
        // although one title and one hint were given. The end tags of table, body and document
        // follow the last row, so appendParamHtml() has to be the last of the calls that build a
        // page.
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
        // A table only for rows: 51 rows make one full table, never a
        // second one of titles alone.
        QTest::newRow("50") << 50 << 1 << 51;
        QTest::newRow("51") << 51 << 1 << 52;
        // Row 52 opens a second table, which holds the titles and that one row, hence 2 in the
        // last column. 103 is 51 + 51 + 1 and ends the same way.
        QTest::newRow("52") << 52 << 2 << 2;
        QTest::newRow("102") << 102 << 2 << 52;
        QTest::newRow("103") << 103 << 3 << 2;
    }
    void tablesBreakAfterFiftyOneRows()
    {
        QFETCH(int, rows);
        QFETCH(int, tables);
        QFETCH(int, rowsInLastTable);
        OutputHtml html;
        const QList<int> hints = OutputHtml::widthHints(kTitles, table(rows));
        // setTitleHtml() opens the first table; appendParamHtml() closes it and opens a further
        // one, with its own titles, whenever 51 rows are full and more follow. The later tables
        // carry the page break and the first does not, which makes tables - 1 of them.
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
        // Index 10 is the row numbered 11, on the first page. Its event text gives way to the name
        // of a picture.
        rows[10][1] = QStringLiteral("imgWorning");
        OutputHtml().writePdf(path, kTitles, rows, 0, false);
        QVERIFY(QFileInfo(path).size() > 0);
        const QString info = run("/usr/bin/pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts")),
                 qPrintable(info));
        const QString text = run("/usr/bin/pdftotext", {"-layout", path, "-"});
        // pdftotext ends each page with a form feed, so the split leaves one more piece than there
        // are pages; hence at least 2 and not exactly 2.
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
        // The listing has pixel width and height in neighbouring columns, so the pattern looks for
        // an embedded picture of 12 by 12.
        const QString images = run("/usr/bin/pdfimages", {"-list", path});
        QVERIFY2(images.contains(QRegularExpression("\\s12\\s+12\\s")), qPrintable(images));
    }

    // Every page starts with the column titles and ends with its number,
    // whatever the height of the rows: CJK rows are taller than Latin ones,
    // so fewer fit a page than the agent puts in one table. Every record is
    // there once, in order.
    void pdfPagesStartWithTheTitles_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("pageByPage"); // pdftotext -f N -l N, or split at page breaks
        QTest::newRow("51 Japanese events")
            << kJapaneseEventTitles << eventRows(51, kJapaneseEvents) << true;
        QTest::newRow("51 Chinese events")
            << kChineseEventTitles << eventRows(51, kChineseEvents) << true;
        // Asking for single pages would start a process for each page of this long document, so it
        // is converted once and split.
        QTest::newRow("6,500 Japanese and Chinese events")
            << kJapaneseEventTitles << eventRows(6500, kCjkEvents) << false;
    }
    void pdfPagesStartWithTheTitles()
    {
        QFETCH(QStringList, titles);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, pageByPage);
        const QString folder = root() + "/titled";
        // The data rows share this folder, so the previous day file and document have to go before
        // the next are made.
        QDir(folder).removeRecursively();
        writeFile(folder + "/day1.csv", stagedFile(titles, rows));
        OutputLogPdf pdf;
        pdf.addStagedFolder(folder);
        const QString path = folder + "/log.pdf";
        QVERIFY(pdf.write(path, folder));
        const QRegularExpression count("Pages:\\s+(\\d+)\\n");
        // If pdfinfo fails there is nothing to capture, which converts to 0 and fails the check
        // below. Fifty-one rows make a single table, so 2 or more pages there show that a table
        // was continued on a new page.
        const int pages = count.match(run("/usr/bin/pdfinfo", {path})).captured(1).toInt();
        QVERIFY(pages >= 2);
        QStringList texts;
        if (pageByPage) {
            for (int p = 1; p <= pages; ++p)
                texts << run("/usr/bin/pdftotext", {"-layout", "-f", QString::number(p), "-l",
                                                    QString::number(p), path, "-"});
        } else {
            texts = run("/usr/bin/pdftotext", {"-layout", path, "-"}).split('\f');
            // The extra piece lies behind the last form feed. With it dropped, index p holds page
            // p + 1.
            QCOMPARE(texts.size(), pages + 1);
            texts.removeLast();
        }
        // The layout pads the columns with spaces. simplified() squeezes them to one below, so
        // titles joined by a single space can be compared.
        const QString heading = titles.join(QLatin1Char(' '));
        int next = 0;
        for (int p = 0; p < pages; ++p) {
            QStringList lines = texts.at(p).split('\n');
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const QString &l) { return l.trimmed().isEmpty(); }),
                        lines.end());
            // The titles, at least one line of a record and the page number make three.
            QVERIFY2(lines.size() >= 3, qPrintable(texts.at(p)));
            QVERIFY2(lines.first().simplified() == heading,
                     qPrintable(QStringLiteral("page %1:\n").arg(p + 1) + texts.at(p)));
            QCOMPARE(lines.last().trimmed(), QString::number(p + 1));
            // Wrapped lines of an event do not start with a date and are passed over. The counter
            // runs on across the pages, so the times have to come in the order of the source rows,
            // and the comparison after the loop finds records missing at the end.
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1String("2026/"))) {
                    QVERIFY(next < rows.size());
                    QCOMPARE(line.left(19), rows.at(next).first());
                    ++next;
                }
            }
        }
        QCOMPARE(next, rows.size());
    }

    // A log of whole tables: every page holds records, the last one too.
    void pdfHasNoPageWithoutRecords_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("51 English events") << 51 << 1;
        QTest::newRow("102 English events") << 102 << 2;
    }
    void pdfHasNoPageWithoutRecords()
    {
        QFETCH(int, records);
        QFETCH(int, pages);
        const QString folder = root() + "/whole-tables";
        QDir(folder).removeRecursively();
        // Short texts keep the rows low enough for 51 to fit a page; longer ones that wrap could
        // push rows onto another page and upset the counts.
        const QStringList events{
            QStringLiteral("The UPS started."), QStringLiteral("A power failure occurred."),
            QStringLiteral("Mains power returned."), QStringLiteral("Self test passed.")};
        writeFile(folder + "/day1.csv", stagedFile(kTitles, eventRows(records, events)));
        OutputLogPdf pdf;
        pdf.addStagedFolder(folder);
        const QString path = folder + "/log.pdf";
        QVERIFY(pdf.write(path, folder));
        const QString info = run("/usr/bin/pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(info));
        int shown = 0;
        for (int p = 1; p <= pages; ++p) {
            const QString text = run("/usr/bin/pdftotext", {"-layout", "-f", QString::number(p),
                                                            "-l", QString::number(p), path, "-"});
            // The pattern also accepts a record on the very first line. The sum over the pages
            // then reveals records lost or printed twice, which the check of a single page would
            // miss.
            const int onPage = int(text.count(QRegularExpression("(^|\\n)\\s*2026/")));
            QVERIFY2(onPage > 0, qPrintable(QStringLiteral("page %1:\n").arg(p) + text));
            shown += onPage;
        }
        QCOMPARE(shown, records);
    }

    // The text of a PDF is the text that was printed: a search finds it,
    // and no CJK ideograph reads as the Kangxi radical of the same glyph.
    void pdfTextIsTheTextLaidOut_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Japanese") << kJapaneseEventTitles << kJapaneseEvents
                                  << QStringLiteral("入力電源異常");
        // The glyph that joins "f" and "i" reads as the two letters.
        QTest::newRow("English ligature")
            << kTitles << QStringList{QStringLiteral("The settings file could not be read.")}
            << QStringLiteral("The settings file could not be read.");
        QTest::newRow("Chinese") << kChineseEventTitles << kChineseEvents
                                 << QStringLiteral("输入电源异常");
    }
    void pdfTextIsTheTextLaidOut()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, events);
        QFETCH(QString, expected);
        const QString path = root() + "/cjk.pdf";
        // Twelve rows fit one page and still show each text: eventRows() starts with texts 0, 3,
        // 2, 1 when there are four and with 0, 1, 2 when there are three.
        OutputHtml().writePdf(path, titles, eventRows(12, events), 0, false);
        QVERIFY(run("/usr/bin/pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+1\\n")));
        const QString text = run("/usr/bin/pdftotext", {path, "-"});
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY2(text.contains(titles.first()), qPrintable(text));
        // U+2F00 to U+2FDF is the block of the Kangxi radicals.
        for (const uint code : text.toUcs4())
            QVERIFY2(code < 0x2F00 || code > 0x2FDF, qPrintable(text));
        // A wrapped event comes back with line breaks inside, so breaks and spaces are taken out
        // before comparing. The expected phrase above is searched with its spaces intact and
        // therefore has to stay on one line.
        for (const QString &event : events)
            QVERIFY2(text.simplified().remove(' ').contains(QString(event).remove(' ')),
                     qPrintable(event + " not in:\n" + text));
    }

    // Log PDFs read, page for page, as the pages that were laid out before
    // (their text as pdftotext places it, kept beside this test): the same
    // columns, widths, line breaks and page numbers.
    void logPdfReadsAsBefore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("event log") << "eventlog" << kTitles << eventRows(130, kEnglishEvents);
        QTest::newRow("data log") << "datalog" << kDataTitles << dataRows(110);
        QTest::newRow("CJK event log")
            << "eventlog-cjk" << QStringList{QStringLiteral("日時"), QStringLiteral("イベント内容")}
            << eventRows(70, kCjkEvents);
        QTest::newRow("CJK data log") << "datalog-cjk" << kJapaneseDataTitles << dataRows(60);
    }
    void logPdfReadsAsBefore()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        QFETCH(QList<QStringList>, rows);
        const QString folder = root() + "/pages-" + name;
        // The halves make two day files, 65 records each for the "event log" case, so the
        // reference text also covers the passage from one file to the next.
        writeFile(folder + "/day1.csv", stagedFile(titles, rows.mid(0, rows.size() / 2)));
        writeFile(folder + "/day2.csv", stagedFile(titles, rows.mid(rows.size() / 2)));
        OutputLogPdf pdf;
        pdf.addStagedFolder(folder);
        const QString path = folder + "/log.pdf";
        QVERIFY(pdf.write(path, folder));
        const QString text = run("/usr/bin/pdftotext", {"-layout", path, "-"});
        const QString expected =
            QString::fromUtf8(readFile(sourceFile("pdfpages/" + name + ".txt")));
        if (text != expected) {
            // The new text beside the test's binary, for a diff.
            writeFile(QDir::currentPath() + "/pdfpages-actual/" + name + ".txt", text.toUtf8());
        }
        const QStringList pages = text.split('\f');
        const QStringList expectedPages = expected.split('\f');
        // Equal page counts keep expectedPages.at(p) in range. Comparing lists of lines lets a
        // failure name the first line that differs on a page.
        QCOMPARE(pages.size(), expectedPages.size());
        for (int p = 0; p < pages.size(); ++p)
            QCOMPARE(pages.at(p).split('\n'), expectedPages.at(p).split('\n'));
    }

    // A cell of any length costs at most a page: the writer cuts what does
    // not fit, with an ellipsis, in time linear in the text.
    void pdfCutsACellToAPage_data()
    {
        QTest::addColumn<QString>("text");
        QString words = QStringLiteral("START ");
        // 8 << 20 is 8,388,608 UTF-16 units. A word takes its number from the length so far: word6
        // after the six characters of the start, then word12 and word19.
        while (words.size() < (8 << 20))
            words += QStringLiteral("word%1 ").arg(words.size() % 1000);
        QTest::newRow("8 MiB of words") << words + QStringLiteral("END");
        QTest::newRow("CJK longer than a page")
            << QStringLiteral("START") + QString(6000, QChar(0x6F22)) + QStringLiteral("END");
    }
    void pdfCutsACellToAPage()
    {
        QFETCH(QString, text);
        const QString path = root() + "/long.pdf";
        QElapsedTimer timer;
        timer.start();
        OutputHtml().writePdf(path, kTitles,
                              {{"2026-03-01 10:00:00", text}, {"2026-03-01 10:01:00", "after"}}, 0,
                              false);
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        const QString pages = run("/usr/bin/pdftotext", {"-layout", path, "-"});
        // Finding "START" and "after" shows that both rows were printed. Without them the absence
        // of "END" would prove nothing, as it also holds for an empty text.
        QVERIFY(pages.split('\f').first().contains("START"));
        QVERIFY(pages.contains("after"));
        QVERIFY(!pages.contains("END"));
        // 0x2026 is the code point of the ellipsis, not the year. Exactly one means that the long
        // cell is marked as cut and the short one is left whole.
        QCOMPARE(pages.count(QChar(0x2026)), 1);
        QVERIFY(pages.count('\f') <= 2);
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
        // Both scripts are written for each data row, while the name "absent" is never created.
        // This one leaves partial output at the path it is given before it fails, so the case
        // shows that such output does not survive.
        const QString stub = root() + "/exit1";
        writeFile(stub, "#!/bin/sh\necho partial > \"$1\"\nexit 1\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(root() + "/silent", "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(root() + "/silent",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = root() + "/failed.pdf";
        // The older file must go as well: after a failure the path holds nothing, not an earlier
        // document that could pass for the new one.
        writeFile(path, "older");
        OutputHtml html(root() + "/" + writer, 10000);
        // The agent's own log names the helper it ran and why nothing came.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^PDF " + QRegularExpression::escape(path) + " not written by " +
                               QRegularExpression::escape(root() + "/" + writer) + ": .+"));
        // The warning has to be announced before this call, and Qt Test fails the case if it does
        // not come. The pattern also asks for some reason after the colon.
        html.writePdf(path, kTitles, table(3), 0, false);
        QVERIFY(!QFileInfo::exists(path));
        // The name looked for starts with a dot, so QDir::Hidden is needed to see a folder left
        // behind.
        QCOMPARE(QDir(root()).entryList({".pdf-*"}, QDir::Dirs | QDir::Hidden), QStringList());
    }

    // The writer prints into a folder of its own beside the target; only its
    // finished document gets the final name.
    void printedDocumentIsRenamedIntoPlace()
    {
        // The script derives the final path from its argument: the same file name, one folder
        // above the one it writes in. It exits 3 if something is already there, so the document
        // cannot have its final name while it is being written. printf adds no line end, which is
        // why the bytes are exactly "whole".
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
