// The real console on its own X display, logged on to the real agent with the
// UPS simulator: the event log screen lists the power failure and its end
// that the agent logged, pages through a history of four weeks that the test
// wrote in the agent's own day files, filters by a number of weeks and by
// dates picked in the calendars, and has the agent save the log as an
// archive and as a PDF, which the test opens; the log is deleted at the end. What the screen lists
// is read through the desktop's accessibility service; screenshots under artefacts/, in English,
// Japanese and Chinese.

#include "AccessibleTree.h"
#include "ConsoleSession.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

namespace {

const QString CONSOLE = QStringLiteral("Monivo");

// Points of the screen, in main-window coordinates.
const QPoint WEEK_BOX(413, 150);
const QPoint TITLE(600, 60);
const QPoint SUBMIT(957, 217);
const QRect CONTENTS(200, 0, 800, 730);
// The date fields' calendars: the radio button before them, the buttons that
// open them, their top left corners, and within a calendar its button to the
// month before and its cells.
const QPoint FROM_RADIO(221, 185);
const QPoint CALENDAR_BUTTONS[] = {{430, 186}, {632, 186}};
const QPoint CALENDAR_FROM(276, 201);
const QPoint CALENDAR_TO(477, 201);
const QPoint CALENDAR_PREVIOUS(12, 15);
const QPoint CALENDAR_FIRST_CELL(19, 84);
constexpr double CALENDAR_PITCH_X = 38.0;
constexpr double CALENDAR_PITCH_Y = 24.2;
const QMap<QString, QPoint> BUTTONS = {
    {"first", {301, 711}}, {"previous", {404, 711}}, {"next", {495, 711}}, {"last", {589, 711}},
    {"save", {683, 711}},  {"delete", {765, 711}},   {"pdf", {848, 711}},  {"option", {947, 711}}};

// The history: three records a day from 30 to 3 days before the day it
// was written, oldest first.
constexpr int FIRST_DAY = 30;
constexpr int LAST_DAY = 3;
const int HOURS[] = {8, 12, 16};

struct Record
{
    QString date;
    int id;
    QString detail;
};

QList<Record> history(const QDate &written)
{
    QList<Record> records;
    int n = 0;
    for (int back = FIRST_DAY; back >= LAST_DAY; --back) {
        const QDate day = written.addDays(-back);
        for (int hour : HOURS) {
            const int id = n % 2 ? 1001 : 2001;
            records.append(
                {day.toString("yyyy-MM-dd") + QString(" %1:00:00").arg(hour, 2, 10, QChar('0')), id,
                 QString("h%1").arg(n)});
            ++n;
        }
    }
    return records;
}

QString englishText(const Record &record)
{
    return (record.id == 2001 ? QStringLiteral("Power Failure")
                              : QStringLiteral("Input power supply normal")) +
           record.detail;
}

} // namespace

class tst_EventLogScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsThePowerFailureAndItsEnd();
    void pagesThroughTheHistoryInOrder();
    void periodShowsExactlyItsRecords();
    void datesShowExactlyTheirRecords();
    void saveWritesTheArchive();
    void pdfWritesTheLog();
    void screenInEveryLanguage_data();
    void screenInEveryLanguage();
    void deleteEmptiesTheLog();

private:
    // The records listed, as "date|text", newest first.
    QStringList rows();
    bool showsRows(const QStringList &expected, int timeoutMs = 20000);
    bool searchWeeks(int weeks);
    bool pickDate(int field, const QDate &date);
    bool clickButton(const QString &label);
    QString newestFile(const QString &suffix) const;
    QStringList expectedRows(const QDate &from, const QDate &to) const;
    // The day of the simulated power failure and its end, as logged.
    QString failureDay() const;

    std::unique_ptr<AccessibleTree> tree;
    // The day the history was written from: a run may go past midnight.
    QDate historyDay;
    // The entry the week box shows, counted from 1.
    int weekChoice = 1;
    void restartConsole(const QString &locale);
    std::unique_ptr<ConsoleSession> session;
};

void tst_EventLogScreen::initTestCase()
{
    historyDay = QDate::currentDate();
    session = std::make_unique<ConsoleSession>(QStringLiteral(ARTEFACTS_DIR));
    AgentFixture &agent = session->agent();
    const QString logDir = agent.rooted("/var/lib/KAVEX/VYX/1.0/LOG");
    QVERIFY(QDir().mkpath(logDir));
    QMap<QString, QByteArray> days;
    for (const Record &record : history(historyDay)) {
        const QDate day = QDate::fromString(record.date.left(10), "yyyy-MM-dd");
        days["eventlog" + day.toString("MMdd") + ".txt"] +=
            (record.date + ".000," + QString::number(record.id) + ",\"" + record.detail + "\"\n")
                .toUtf8();
    }
    for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
        QFile file(logDir + "/" + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(it.value()), it.value().size());
    }
    // The PDF helper where the agent looks for it.
    const QString installDir = agent.rooted("/usr/local/bin/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(installDir));
    QVERIFY(QFile::copy(PDFWRITER_PROGRAM, installDir + "/SentrelPdfWriter"));
    // Mains fails once the console has logged on and comes back before the
    // shutdown countdown ends.
    const QString scenario = agent.scenarioCopy(QStringLiteral("on-line.scn"),
                                                "drain 0.2\nat 20 mains off\nat 30 mains on\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(agent.writeShutdownTimes(600, 1, 1, 14));
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->start(scenario), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    // The console joins the accessibility bus once the first walk raised it.
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

// A console started later does not join a running accessibility bus: each
// start gets a bus of its own.
void tst_EventLogScreen::restartConsole(const QString &locale)
{
    session->stopConsole();
    session->setLocale(locale);
    weekChoice = 1;
    tree = std::make_unique<AccessibleTree>();
    QVERIFY(tree->start());
    tree->exportEnvironment();
    QVERIFY2(session->startConsole(), qPrintable(session->lastError()));
    QVERIFY2(session->logOn(), qPrintable(session->lastError()));
    QVERIFY(waitUntil([&] { return !tree->nodes(CONSOLE).isEmpty(); }, 30000));
}

// The records as a screen reader reads them: a row each, its cells (the
// time, the text) before the next row.
QStringList tst_EventLogScreen::rows()
{
    static const QRegularExpression date("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    const QList<AccessibleTree::Node> nodes = tree->nodes(CONSOLE);
    QStringList out;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).role != "row" || !date.match(nodes.at(i).name).hasMatch())
            continue;
        QStringList cells;
        for (int j = i + 1; j < nodes.size() && nodes.at(j).role != "row"; ++j) {
            if (nodes.at(j).role == "cell" && nodes.at(j).depth == nodes.at(i).depth)
                cells << nodes.at(j).name;
        }
        out << cells.join('|');
    }
    return out;
}

bool tst_EventLogScreen::showsRows(const QStringList &expected, int timeoutMs)
{
    return waitUntil([&] { return rows() == expected; }, timeoutMs);
}

bool tst_EventLogScreen::clickButton(const QString &label)
{
    return session->clickMain(BUTTONS.value(label));
}

// The period of the last `weeks` weeks up to today, chosen in the week box.
bool tst_EventLogScreen::searchWeeks(int weeks)
{
    if (!session->clickMain(WEEK_BOX) || !session->waitStill(CONTENTS))
        return false;
    // The list opens with the current choice over the box, one entry every
    // 25 pixels.
    const bool picked = session->clickMain(WEEK_BOX + QPoint(-40, (weeks - weekChoice) * 25));
    if (picked)
        weekChoice = weeks;
    return picked && session->waitStill(CONTENTS) && session->clickMain(SUBMIT);
}

void tst_EventLogScreen::listsThePowerFailureAndItsEnd()
{
    // The return of mains after the simulated failure.
    QVERIFY(session->agent().waitForEvent(1001, 90000, 2001));
    QVERIFY2(session->openPage("SCREEN_ID_EVENT_LOG", CONTENTS), qPrintable(session->lastError()));
    session->screenshot("01_opened_en");
    // The week up to today, by default.
    QVERIFY(session->clickMain(SUBMIT));
    const bool listed = waitUntil([&] { return !rows().isEmpty(); }, 20000);
    if (!listed) {
        session->screenshot("fail");
        qWarning().noquote() << session->consoleOutput().right(4000);
    }
    QVERIFY2(listed, qPrintable(AccessibleTree::dump(tree->nodes(CONSOLE))));
    const QStringList shown = rows();
    const QString today = failureDay();
    QVERIFY2(!shown.filter(QRegularExpression("^" + today + ".*\\|Power Failure")).isEmpty(),
             qPrintable(shown.join('\n')));
    QVERIFY2(
        !shown.filter(QRegularExpression("^" + today + ".*\\|Input power supply normal")).isEmpty(),
        qPrintable(shown.join('\n')));
    // The newest first: the return after the failure.
    QVERIFY2(shown.indexOf(QRegularExpression(".*\\|Input power supply normal.*")) <
                 shown.indexOf(QRegularExpression(".*\\|Power Failure.*")),
             qPrintable(shown.join('\n')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("02_power_failure_en");
}

QString tst_EventLogScreen::failureDay() const
{
    return session->agent().firstEvent(2001).time.date().toString("yyyy-MM-dd");
}

QStringList tst_EventLogScreen::expectedRows(const QDate &from, const QDate &to) const
{
    QStringList out;
    for (const Record &record : history(historyDay)) {
        const QDate day = QDate::fromString(record.date.left(10), "yyyy-MM-dd");
        if (day >= from && day <= to)
            out.prepend(record.date + "|" + englishText(record));
    }
    return out;
}

void tst_EventLogScreen::pagesThroughTheHistoryInOrder()
{
    // Five weeks: the whole history and what the agent logged today.
    const int today = session->agent().events().size();
    const int total = 84 + today;
    const QStringList history =
        expectedRows(historyDay.addDays(-FIRST_DAY), historyDay.addDays(-LAST_DAY));
    QVERIFY(searchWeeks(5));
    // One week holds fewer than a page: a full page is the longer period.
    QVERIFY2(waitUntil([&] { return rows().size() == 24; }, 20000), qPrintable(rows().join('\n')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("03_history_first_page_en");
    // Today's records first, then the history: every record once, in order.
    const QStringList first = rows();
    for (const QString &row : first.mid(0, today))
        QVERIFY2(QDate::fromString(row.left(10), "yyyy-MM-dd") >= historyDay &&
                     !row.contains(QRegularExpression("h\\d+$")),
                 qPrintable(row));
    const QStringList seen = first.mid(0, today) + history;
    QCOMPARE(seen.size(), total);
    QCOMPARE(first, seen.mid(0, 24));
    for (int start = 24; start < total; start += 24) {
        QVERIFY(clickButton("next"));
        QVERIFY2(showsRows(seen.mid(start, 24)), qPrintable(rows().join('\n')));
    }
    QCOMPARE(rows().size(), total % 24 ? total % 24 : 24);
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("04_history_last_page_en");
    // The paging buttons land on the same pages.
    const int lastStart = (total - 1) / 24 * 24;
    QVERIFY(clickButton("previous"));
    QVERIFY(waitUntil([&] { return rows() == seen.mid(lastStart - 24, 24); }, 20000));
    QVERIFY(clickButton("first"));
    QVERIFY(waitUntil([&] { return rows() == seen.mid(0, 24); }, 20000));
    QVERIFY(clickButton("last"));
    QVERIFY(waitUntil([&] { return rows() == seen.mid(lastStart); }, 20000));
    QVERIFY(clickButton("previous"));
    QVERIFY(waitUntil([&] { return rows() == seen.mid(lastStart - 24, 24); }, 20000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("05_history_previous_page_en");
}

void tst_EventLogScreen::periodShowsExactlyItsRecords()
{
    // One week: from the start of the day seven days ago to the end of today.
    const int today = session->agent().events().size();
    auto inside = [&](const QDate &day) {
        return expectedRows(day.addDays(-7), historyDay.addDays(-LAST_DAY));
    };
    QCOMPARE(inside(historyDay).size(), 15);
    // The console counts the week back from its day of the search.
    const QDate before = QDate::currentDate();
    QVERIFY(searchWeeks(1));
    QVERIFY2(waitUntil(
                 [&] {
                     const QStringList history = rows().mid(today);
                     return rows().size() > today &&
                            (history == inside(before) || history == inside(QDate::currentDate()));
                 },
                 20000),
             qPrintable(rows().join('\n')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("06_period_one_week_en");
}

// Clicks a date in the calendar of the From (0) or the To (1) field; the
// calendar opens on the current month, Monday first (the C locale's).
bool tst_EventLogScreen::pickDate(int field, const QDate &date)
{
    const QPoint calendar = field == 0 ? CALENDAR_FROM : CALENDAR_TO;
    if (!session->clickMain(CALENDAR_BUTTONS[field]) || !session->waitStill(CONTENTS))
        return false;
    auto firstShown = [](const QDate &month) {
        const QDate first(month.year(), month.month(), 1);
        int before = (first.dayOfWeek() - QLocale::c().firstDayOfWeek() + 7) % 7;
        // The first row always holds days of the month before.
        if (before == 0)
            before = 7;
        return first.addDays(-before);
    };
    QDate month = QDate::currentDate();
    while (date < firstShown(month)) {
        if (!session->clickMain(calendar + CALENDAR_PREVIOUS) || !session->waitStill(CONTENTS))
            return false;
        month = month.addMonths(-1);
    }
    const qint64 index = firstShown(month).daysTo(date);
    const QPoint cell =
        calendar + CALENDAR_FIRST_CELL +
        QPoint(qRound(index % 7 * CALENDAR_PITCH_X), qRound(index / 7 * CALENDAR_PITCH_Y));
    return session->clickMain(cell);
}

void tst_EventLogScreen::datesShowExactlyTheirRecords()
{
    const QDate from = historyDay.addDays(-12);
    const QDate to = historyDay.addDays(-6);
    QVERIFY(session->clickMain(FROM_RADIO));
    QVERIFY(pickDate(0, from));
    QVERIFY(pickDate(1, to));
    QStringList fields;
    QVERIFY2(waitUntil(
                 [&] {
                     fields = tree->texts(CONSOLE);
                     return fields.contains(from.toString("yyyy-MM-dd")) &&
                            fields.contains(to.toString("yyyy-MM-dd"));
                 },
                 10000),
             qPrintable(fields.join(' ')));
    QVERIFY(session->clickMain(SUBMIT));
    // From the start of the first day to the end of the last.
    const QStringList inside = expectedRows(from, to);
    QCOMPARE(inside.size(), 21);
    QVERIFY2(waitUntil([&] { return rows() == inside; }, 20000), qPrintable(rows().join('\n')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("07_period_dates_en");

    // A From after the To is refused with a message; the list stays.
    QVERIFY(pickDate(0, to.addDays(1)));
    QVERIFY(session->clickMain(SUBMIT));
    QVERIFY(!session->waitForMessageBox().isEmpty());
    QVERIFY(waitUntil(
        [&] {
            return !tree->names(CONSOLE, "label")
                        .filter("set time before the period end (To)")
                        .isEmpty();
        },
        10000));
    session->screenshot("08_period_reversed_en");
    QVERIFY(session->closeMessageBox());
    QVERIFY(session->waitStill(CONTENTS));
    QCOMPARE(rows(), inside);
}

QString tst_EventLogScreen::newestFile(const QString &suffix) const
{
    QString found;
    QDateTime newest;
    QDirIterator it(session->agent().root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(suffix) || !QFileInfo(path).fileName().startsWith("EventLog"))
            continue;
        if (found.isEmpty() || QFileInfo(path).lastModified() > newest) {
            found = path;
            newest = QFileInfo(path).lastModified();
        }
    }
    return found;
}

void tst_EventLogScreen::saveWritesTheArchive()
{
    const int held = session->agent().events().size() + 84;
    QVERIFY(clickButton("save"));
    QString archive;
    QVERIFY(waitUntil([&] { return !(archive = newestFile(".zip")).isEmpty(); }, 60000));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("09_saved_en");
    // The console names the agent's folder the file went to.
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    QVERIFY(session->closeMessageBox());
    // The archive holds one file a day: titles first, then the records.
    QProcess unzip;
    unzip.start("unzip", {"-p", archive});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    const QByteArray bytes = unzip.readAllStandardOutput();
    const QStringList lines = QTextCodec::codecForName("UTF-16LE")
                                  ->toUnicode(bytes)
                                  .remove(QChar(0xFEFF))
                                  .split('\n', Qt::SkipEmptyParts);
    const QStringList titles = lines.filter(QRegularExpression("^Date and Time\t"));
    QVERIFY2(!titles.isEmpty(), qPrintable(lines.mid(0, 5).join('\n')));
    QCOMPARE(titles.first().split('\t').size(), 2);
    const QStringList records =
        lines.filter(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\t"));
    // An event the agent logs while the archive is made may or may not be
    // in it: the archive holds what the log held before the save, and
    // nothing the log did not hold after it.
    const int heldAfter = session->agent().events().size() + 84;
    QVERIFY2(records.size() >= held && records.size() <= heldAfter,
             qPrintable(QStringLiteral("%1 records, the log held %2 before the save and %3 after; "
                                       "%4")
                            .arg(records.size())
                            .arg(held)
                            .arg(heldAfter)
                            .arg(lines.mid(0, 5).join('\n'))));
    QVERIFY(records.contains(history(historyDay).first().date + ".000\t" +
                             englishText(history(historyDay).first())));
}

void tst_EventLogScreen::pdfWritesTheLog()
{
    const int held = session->agent().events().size() + 84;
    QVERIFY(clickButton("pdf"));
    QString pdf;
    const bool pdfWritten = waitUntil([&] { return !(pdf = newestFile(".pdf")).isEmpty(); }, 60000);
    QVERIFY2(pdfWritten,
             qPrintable(QStringLiteral("no PDF within 60 s of the click; on screen: %1; the "
                                       "agent's last output:\n%2")
                            .arg(session->screenshot("10_pdf_not_written"),
                                 QString::fromUtf8(session->agent().agentOutput().right(2000)))));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("10_pdf_en");
    // The console names the agent's folder the file went to.
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    QVERIFY(session->closeMessageBox());
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(infoText);
    QVERIFY2(pages.hasMatch(), qPrintable(infoText));
    // 51 records a page.
    QCOMPARE(pages.captured(1).toInt(), (held + 50) / 51);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(shown.contains("Date and Time"));
    // Every record of the history, oldest first, beside the saved archive.
    int at = 0;
    for (const Record &record : history(historyDay)) {
        const QRegularExpression line(QRegularExpression::escape(record.date) + "\\.000\\s+" +
                                          QRegularExpression::escape(englishText(record)) + "\\s*$",
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch found = line.match(shown, at);
        QVERIFY2(found.hasMatch(), qPrintable(record.date + " " + shown.mid(at, 500)));
        at = found.capturedEnd();
    }
    QCOMPARE(QFileInfo(pdf).absolutePath(), QFileInfo(newestFile(".zip")).absolutePath());
}

void tst_EventLogScreen::screenInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("back");
    QTest::newRow("Japanese") << "ja_JP"
                              << "ja" << QString::fromUtf8("入力電源異常")
                              << QString::fromUtf8("入力電源回復");
    QTest::newRow("Chinese") << "zh_CN"
                             << "zh" << QString::fromUtf8("输入电源异常")
                             << QString::fromUtf8("输入电源恢复正常");
}

void tst_EventLogScreen::screenInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    QFETCH(QString, failure);
    QFETCH(QString, back);
    restartConsole(locale);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(session->openPage("SCREEN_ID_EVENT_LOG", CONTENTS), qPrintable(session->lastError()));
    session->screenshot("13_opened_" + tag);
    QVERIFY(session->clickMain(SUBMIT));
    const QString today = failureDay();
    auto listed = [&](const QString &text) {
        return !rows().filter(QRegularExpression("^" + today + ".*\\|" + text)).isEmpty();
    };
    QVERIFY2(waitUntil([&] { return listed(failure) && listed(back); }, 20000),
             qPrintable(rows().join('\n')));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("14_power_failure_" + tag);
    QVERIFY(clickButton("option"));
    QVERIFY(session->waitStill(CONTENTS));
    session->screenshot("15_log_option_" + tag);
}

void tst_EventLogScreen::deleteEmptiesTheLog()
{
    restartConsole(QString());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(session->openScreen("SCREEN_ID_EVENT_LOG"));
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY(clickButton("delete"));
    QCOMPARE(session->waitForMessageBox(), QStringLiteral("VYX"));
    session->screenshot("11_delete_confirmation_en");
    QVERIFY(session->key("Return"));
    const QString logDir = session->agent().rooted("/var/lib/KAVEX/VYX/1.0/LOG");
    auto historyLeft = [&] {
        QStringList left;
        for (const QString &name : QDir(logDir).entryList({"eventlog*.txt"}, QDir::Files)) {
            QFile file(logDir + "/" + name);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(",\"h"))
                left << name;
        }
        return left;
    };
    QVERIFY2(waitUntil([&] { return historyLeft().isEmpty(); }, 20000),
             qPrintable(historyLeft().join(' ')));
    QVERIFY(searchWeeks(5));
    QTest::qWait(1000);
    QVERIFY(session->waitStill(CONTENTS));
    QVERIFY2(rows().filter(QRegularExpression("h\\d+$")).isEmpty(), qPrintable(rows().join('\n')));
    session->screenshot("12_deleted_en");
}

QTEST_MAIN(tst_EventLogScreen)
#include "tst_eventlogscreen.moc"
