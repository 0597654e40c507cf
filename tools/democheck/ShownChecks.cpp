/*
 * Turns a flat list of accessible objects into a yes or no on one question about what the screen
 * shows, with a sentence to back it. application() is asked first: it checks the argument count
 * and names the program whose objects are to be read, and evaluate() then hands those objects to
 * the function for that check. The console checks go through consolePage(), which either yields
 * the main window's objects or explains what is there instead. No state is kept between calls, so
 * a question can be put again with fresh objects until it holds.
 */
#include "ShownChecks.h"

#include <QRegularExpression>

namespace {

using Node = AccessibleTree::Node;
using Nodes = QList<Node>;
using Verdict = ShownChecks::Verdict;

// application() returns these two names, and main() reads the objects of the program so named.
const QString CONSOLE = QStringLiteral("Monivo");
const QString TRAY = QStringLiteral("Traylet");
// The agent list's own label: the console shows it when no session is open.
const QString AGENT_LIST_MARK = QStringLiteral("Manual Agent Search:");
// Must stay above EVENT_LINE, which is built from it: constants in one source file are initialised
// in the order they are defined.
const QString POWER_FAILURE = QStringLiteral("Power Failure");
const QString ON_BATTERY = QStringLiteral("Backing up");
// Tests the shape only, digits and separators, and not whether the date exists. Anchored at both
// ends, it rejects a name with more text after the time.
const QRegularExpression DATE(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
// No end anchor here, so a line may go on after the event's name.
const QRegularExpression EVENT_LINE(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ") +
                                    POWER_FAILURE);
const QRegularExpression BATTERY(QStringLiteral("^Battery Level : \\d+ %$"));
const QRegularExpression RUNTIME(QStringLiteral("^Remaining Operable Time : \\d+ Seconds$"));
// The word is "second" for every number: "30 second until Shutdown Start" matches, "30 seconds
// until Shutdown Start" does not.
const QRegularExpression COUNT(QStringLiteral("^\\d+ second until Shutdown Start$"));

// An answer is written as one line, so line breaks in a label become " / ". The copy is needed
// because replace() changes the string it is called on.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1String(" / ")) +
           QLatin1Char('"');
}

// The objects below the one at `at`.
Nodes below(const Nodes &nodes, int at)
{
    // Relies on parents coming before their children in the list. With depths 1, 2, 3, 2, 1,
    // starting at index 0 gives indices 1 to 3, and starting at index 1 gives index 2 only.
    Nodes found;
    for (int i = at + 1; i < nodes.size() && nodes.at(i).depth > nodes.at(at).depth; ++i)
        found.append(nodes.at(i));
    return found;
}

// The first window of the given role (and name, when given), with what is
// in it; empty when there is none.
Nodes window(const Nodes &nodes, const QString &role, const QString &name = QString())
{
    for (int i = 0; i < nodes.size(); ++i) {
        // Windows are the objects at depth 1. A null name accepts any window of the role, while an
        // empty but non-null one is still compared.
        if (nodes.at(i).depth == 1 && nodes.at(i).role == role &&
            (name.isNull() || nodes.at(i).name == name))
            return Nodes{nodes.at(i)} + below(nodes, i);
    }
    return Nodes();
}

// Blank labels are kept, because top() and countdown() pick labels by position.
QStringList labels(const Nodes &nodes)
{
    QStringList found;
    for (const Node &node : nodes) {
        if (node.role == QLatin1String("label"))
            found << node.name;
    }
    return found;
}

// A page's title: the first label with a text.
QString title(const Nodes &page)
{
    // Trimming only decides whether a label counts as blank; the label is returned untrimmed, so a
    // page title must match exactly, spaces included.
    for (const QString &label : labels(page)) {
        if (!label.trimmed().isEmpty())
            return label;
    }
    return QString();
}

// What the console shows, in words, for a verdict that it does not show
// what was asked.
QString consoleShows(const Nodes &nodes)
{
    const Nodes main = window(nodes, QStringLiteral("frame"));
    if (main.isEmpty())
        return QStringLiteral("the console has no window on the accessibility bus");
    QString text = labels(main).contains(AGENT_LIST_MARK)
                       ? QStringLiteral("the console shows the agent list")
                       : QStringLiteral("the console shows the page ") + quoted(title(main));
    // Other windows, such as a dialog, are named too, since they may explain why the page is not
    // as expected. They are told from the main window by name.
    for (const Node &node : nodes) {
        if (node.depth == 1 && node.name != main.first().name)
            text += QStringLiteral(", beside a window ") + quoted(node.name);
    }
    return text;
}

// The console's main window when it shows the page `wanted`; else empty, and
// `why` says what it shows.
Nodes consolePage(const Nodes &nodes, const QString &wanted, QString *why)
{
    // The agent list is ruled out before the title is compared, so its first label can never pass
    // for a page title.
    const Nodes main = window(nodes, QStringLiteral("frame"));
    if (!main.isEmpty() && !labels(main).contains(AGENT_LIST_MARK) && title(main) == wanted)
        return main;
    *why = consoleShows(nodes);
    return Nodes();
}

Verdict page(const QStringList &arguments, const Nodes &nodes)
{
    QString why;
    const Nodes main = consolePage(nodes, arguments.first(), &why);
    if (main.isEmpty())
        return {false, why};
    return {true, QStringLiteral("the page ") + quoted(arguments.first())};
}

Verdict param(const QStringList &values, const Nodes &nodes)
{
    const QString wanted = QStringLiteral("Shutdown Parameter Setting");
    QString why;
    const Nodes main = consolePage(nodes, wanted, &why);
    if (main.isEmpty())
        return {false, why};
    // Collects no more fields than there are values: for 10 and 20, a page holding 10, 20, 30
    // gives 10, 20 and passes. A page with too few fields gives a shorter list and fails.
    QStringList fields;
    for (const Node &node : main) {
        // A field is named by its label; what it holds is its text.
        if (node.role == QLatin1String("text") && fields.size() < values.size())
            fields << node.text;
    }
    const QString shown = fields.join(QLatin1Char(' '));
    // Compares the lists, not the joined text, so one field "1 2" does not pass for two fields 1
    // and 2.
    if (fields != values)
        return {false, QStringLiteral("the page ") + quoted(wanted) + QStringLiteral(" shows ") +
                           quoted(shown) + QStringLiteral(" in its first fields, not ") +
                           quoted(values.join(QLatin1Char(' ')))};
    return {true, QStringLiteral("the page ") + quoted(wanted) + QStringLiteral(" with ") +
                      quoted(shown) + QStringLiteral(" in its first fields")};
}

Verdict eventLog(const Nodes &nodes)
{
    const QString wanted = QStringLiteral("Event Log");
    QString why;
    const Nodes main = consolePage(nodes, wanted, &why);
    if (main.isEmpty())
        return {false, why};
    // Each record is a row named by its time, its cells the time and the
    // event's text, up to the next row.
    int rows = 0;
    for (int i = 0; i < main.size(); ++i) {
        const Node &row = main.at(i);
        // Rows not named by a time, such as a heading, are neither searched nor counted.
        if (row.role != QLatin1String("row") || !DATE.match(row.name).hasMatch())
            continue;
        ++rows;
        for (int j = i + 1; j < main.size() && main.at(j).role != QLatin1String("row"); ++j) {
            const Node &cell = main.at(j);
            if (cell.role == QLatin1String("cell") && cell.name.startsWith(POWER_FAILURE))
                return {true, QStringLiteral("the page ") + quoted(wanted) +
                                  QStringLiteral(" lists ") +
                                  quoted(row.name + QLatin1Char(' ') + cell.name)};
        }
    }
    return {false, QStringLiteral("the page ") + quoted(wanted) +
                       QStringLiteral(" lists %1 events, none a power failure").arg(rows)};
}

Verdict top(const Nodes &nodes)
{
    const QString wanted = QStringLiteral("Top");
    QString why;
    const Nodes main = consolePage(nodes, wanted, &why);
    if (main.isEmpty())
        return {false, why};
    // The UPS tiles are radio buttons: port, model, UPS state, battery state.
    QStringList states;
    for (int i = 0; i < main.size(); ++i) {
        if (main.at(i).role != QLatin1String("radio button"))
            continue;
        const QStringList tile = labels(below(main, i));
        // The UPS state is the third label, index 2; a tile with fewer labels is passed over. With
        // several tiles, one on battery is enough.
        if (tile.size() >= 3 && !tile.at(2).isEmpty())
            states << tile.at(2);
    }
    // The status panel's six readings are its last fields, the input
    // voltage first: none while the UPS is on battery.
    QStringList readings;
    for (const Node &node : main) {
        if (node.role == QLatin1String("text"))
            readings << (node.text.isEmpty() ? node.name : node.text);
    }
    // With eight text objects this keeps indices 2 to 7. With fewer than six, the size test below
    // fails before first() is reached.
    readings = readings.mid(readings.size() - 6);
    QString event;
    for (const QString &label : labels(main)) {
        // One label can hold several events, one a line; the first matching line is kept.
        for (const QString &line : label.split(QLatin1Char('\n'))) {
            if (event.isEmpty() && EVENT_LINE.match(line).hasMatch())
                event = line;
        }
    }
    // The first condition that fails supplies the answer's text: state, then input voltage, then
    // event. The voltage is compared as text, so only "0.0" passes.
    if (!states.contains(ON_BATTERY))
        return {false, QStringLiteral("the page ") + quoted(wanted) +
                           QStringLiteral(" shows the UPS as ") + quoted(states.join(", "))};
    if (readings.size() < 6 || readings.first() != QLatin1String("0.0"))
        return {false, QStringLiteral("the page ") + quoted(wanted) +
                           QStringLiteral(" shows the input voltage as ") +
                           quoted(readings.value(0))};
    if (event.isEmpty())
        return {false, QStringLiteral("the page ") + quoted(wanted) +
                           QStringLiteral(" has no power failure in its event box")};
    return {true, QStringLiteral("the page ") + quoted(wanted) + QStringLiteral(" with the UPS ") +
                      quoted(ON_BATTERY) + QStringLiteral(", an input of 0 V and ") +
                      quoted(event) + QStringLiteral(" in its event box")};
}

Verdict countdown(const QString &name, const Nodes &nodes)
{
    const Nodes shown = window(nodes, QStringLiteral("filler"), name);
    if (shown.isEmpty())
        return {false, QStringLiteral("the tray shows no window ") + quoted(name)};
    const QStringList lines = labels(shown);
    // The count is tested first, which keeps at() in range. Exactly three labels are needed, in
    // this order; a fourth, even blank, fails the check.
    const bool counting = lines.size() == 3 && BATTERY.match(lines.at(0)).hasMatch() &&
                          RUNTIME.match(lines.at(1)).hasMatch() &&
                          COUNT.match(lines.at(2)).hasMatch();
    return {counting, QStringLiteral("the tray's window ") + quoted(name) +
                          QLatin1String(counting ? " counts down: " : " shows ") +
                          quoted(lines.join(QLatin1String("; ")))};
}

} // namespace

// An empty result makes main() answer "not a question" without ever calling evaluate().
QString ShownChecks::application(const QString &check, const QStringList &arguments)
{
    if (check == QLatin1String("joined") && arguments.size() == 1)
        return arguments.first();
    if ((check == QLatin1String("page") && arguments.size() == 1) ||
        (check == QLatin1String("param") && !arguments.isEmpty()) ||
        (check == QLatin1String("eventlog") && arguments.isEmpty()) ||
        (check == QLatin1String("top") && arguments.isEmpty()))
        return CONSOLE;
    if (check == QLatin1String("countdown") && arguments.size() == 1)
        return TRAY;
    return QString();
}

// Call only with a check and arguments that application() accepted: some branches take
// arguments.first() unchecked, and any name not listed falls through to countdown(). The nodes
// must be those of the application it named.
ShownChecks::Verdict ShownChecks::evaluate(const QString &check, const QStringList &arguments,
                                           const QList<AccessibleTree::Node> &nodes)
{
    if (check == QLatin1String("joined"))
        return {!nodes.isEmpty(), arguments.first() +
                                      QLatin1String(nodes.isEmpty() ? " is not" : " is") +
                                      QLatin1String(" on the accessibility bus")};
    if (check == QLatin1String("page"))
        return page(arguments, nodes);
    if (check == QLatin1String("param"))
        return param(arguments, nodes);
    if (check == QLatin1String("eventlog"))
        return eventLog(nodes);
    if (check == QLatin1String("top"))
        return top(nodes);
    return countdown(arguments.value(0), nodes);
}
