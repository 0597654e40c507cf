/*
 * Reads what a running program exposes to assistive technology over AT-SPI, on a private session
 * bus, and can trigger its actions. start() has to succeed first; the program to read then needs
 * the variables from environment() or exportEnvironment(). nodes() connects on first use, finds
 * the program by name in the registry and lets walk() flatten its tree into a list, which the
 * name, text and search methods filter after a fresh read. Questions about accessible objects go
 * through call(), which notes the slowest answer and the first failure in variables shared by all
 * objects here, so reads must not run in parallel.
 */
#include "AccessibleTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString ACCESSIBLE = QStringLiteral("org.a11y.atspi.Accessible");
const QString ROOT_PATH = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr int kCallTimeoutMs = 5000;
constexpr int kMaxDepth = 60;
constexpr int kMaxNodes = 5000;

// The private session bus ends with the reader's process, also when that
// process ends without the destructor (a failed check, a crash).
class SessionBusProcess : public QProcess
{
protected:
    // Runs in the child between fork and exec; the setting survives the exec. Linux ties it to the
    // thread that forked, so the bus also dies when that thread ends, not just the process.
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

// One accessible object: the bus name of its program and its object path.
struct Reference
{
    QString service;
    QDBusObjectPath path;
};

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace is closed before it
// and opened again after it.
Q_DECLARE_METATYPE(Reference)
Q_DECLARE_METATYPE(QList<Reference>)

namespace {

// Qt's type registration needs this writing direction too, although the code here only reads
// references. The field order is that of the AT-SPI structure: bus name, then object path.
QDBusArgument &operator<<(QDBusArgument &argument, const Reference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

// The argument must stay const: beginStructure() on a non-const QDBusArgument is the overload that
// starts writing. Qt applies this operator to the elements when a whole list is extracted, as in
// children().
const QDBusArgument &operator>>(const QDBusArgument &argument, Reference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

// The longest one question of the walk running took to be answered, and the
// first question it got no answer to.
qint64 slowestAnswerOfWalk = 0;
QString firstFailureOfWalk;

// Blocks for at most kCallTimeoutMs. A timeout comes back as an error message like any other
// failure, so callers check the reply type before they touch the arguments.
QDBusMessage call(const QDBusConnection &bus, const Reference &at, const QString &interface,
                  const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(at.service, at.path.path(), interface, method);
    message.setArguments(arguments);
    QElapsedTimer answered;
    answered.start();
    QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    slowestAnswerOfWalk = qMax(slowestAnswerOfWalk, answered.elapsed());
    // Only the first failure is kept, until nodes() clears it; later ones do not overwrite it.
    if (reply.type() == QDBusMessage::ErrorMessage && firstFailureOfWalk.isEmpty())
        firstFailureOfWalk = QStringLiteral("%1 of %2 got %3 after %4 ms")
                                 .arg(method, at.path.path(), reply.errorName())
                                 .arg(answered.elapsed());
    return reply;
}

// An empty list means either no children or a failed question; only firstFailureOfWalk tells the
// two apart.
QList<Reference> children(const QDBusConnection &bus, const Reference &at)
{
    QList<Reference> found;
    const QDBusMessage reply = call(bus, at, ACCESSIBLE, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return found;
    reply.arguments().first().value<QDBusArgument>() >> found;
    return found;
}

// Properties.Get wraps its answer in a D-Bus variant, hence the second unwrapping step. A failed
// question gives the same empty string as an object without a name.
QString name(const QDBusConnection &bus, const Reference &at)
{
    const QDBusMessage reply = call(bus, at, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {ACCESSIBLE, QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

QString description(const QDBusConnection &bus, const Reference &at)
{
    const QDBusMessage reply =
        call(bus, at, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {ACCESSIBLE, QStringLiteral("Description")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

// Unlike the name, the role name comes as a plain string. walk() bases its further questions on
// this text, so an object whose role could not be read gets none of the role-specific ones.
QString role(const QDBusConnection &bus, const Reference &at)
{
    const QDBusMessage reply = call(bus, at, ACCESSIBLE, QStringLiteral("GetRoleName"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().toString();
}

// The first word of the state set: the states below 32.
quint32 states(const QDBusConnection &bus, const Reference &at)
{
    // On failure the result is 0, so a control that did not answer looks disabled and hidden in
    // the node list.
    const QDBusMessage reply = call(bus, at, ACCESSIBLE, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    QList<quint32> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    // State 25 is bit 25 of the first word; state 32 would be bit 0 of the second word, which is
    // dropped here.
    return words.isEmpty() ? 0 : words.first();
}

QRect extents(const QDBusConnection &bus, const Reference &at)
{
    constexpr quint32 kScreenCoordinates = 0; // ATSPI_COORD_TYPE_SCREEN
    const QDBusMessage reply = call(bus, at, QStringLiteral("org.a11y.atspi.Component"),
                                    QStringLiteral("GetExtents"), {kScreenCoordinates});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QRect();
    int x = 0, y = 0, width = 0, height = 0;
    // Const on purpose, so that beginStructure() below picks the reading overload. The rectangle
    // arrives as one structure of four integers.
    const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

QString text(const QDBusConnection &bus, const Reference &at)
{
    const QDBusMessage reply =
        call(bus, at, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().toString();
}

// Here the rectangle comes as separate reply arguments, not as one structure as in extents(), so
// at least four are required.
QRect characterExtents(const QDBusConnection &bus, const Reference &at, int offset)
{
    constexpr quint32 kScreenCoordinates = 0; // ATSPI_COORD_TYPE_SCREEN
    const QDBusMessage reply =
        call(bus, at, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetCharacterExtents"),
             {offset, kScreenCoordinates});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 4)
        return QRect();
    const QVariantList box = reply.arguments();
    return QRect(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
}

// Appends the object before its children, depth first, so the flat list together with the depths
// still describes the tree; dump() relies on that order.
void walk(const QDBusConnection &bus, const Reference &at, int depth,
          QList<AccessibleTree::Node> &nodes)
{
    // Depths 0 to 60 are read, and the list stops at 5000 nodes. Both limits are checked before
    // any question is sent, so a looping or huge tree ends without further calls.
    if (depth > kMaxDepth || nodes.size() >= kMaxNodes)
        return;
    // ATSPI_STATE_CHECKED, _EDITABLE, _ENABLED, _FOCUSED, _SELECTABLE,
    // _SELECTED and _SHOWING (bit 21 is _RESIZABLE).
    constexpr quint32 kChecked = 1u << 4, kEditable = 1u << 7, kEnabled = 1u << 8,
                      kFocused = 1u << 12, kSelectable = 1u << 22, kSelected = 1u << 23,
                      kShowing = 1u << 25;
    const QString kind = role(bus, at);
    // States and places of the controls and rows only: each is one more call
    // a node.
    const bool control = AccessibleTree::isPlaced(kind);
    const bool row = kind == QLatin1String("row");
    // For other roles 0 means "not asked", not "disabled": their enabled and showing flags are
    // false as well. dump() therefore prints those marks for placed roles only.
    const quint32 state = control || row ? states(bus, at) : 0;
    // The checked flag is limited to two roles: a check box with bit 4 set counts as checked, a
    // radio button with the same bit does not.
    nodes.append({kind, name(bus, at), depth,
                  (kind == QLatin1String("check box") || kind == QLatin1String("menu item")) &&
                      (state & kChecked),
                  (state & kEnabled) != 0, (state & kEditable) != 0, (state & kShowing) != 0,
                  control || row ? extents(bus, at) : QRect()});
    // last() is this node only until the children are walked, since they append to the same list.
    // Whatever belongs to this node has to be filled in before the loop at the end.
    nodes.last().focused = (state & kFocused) != 0;
    // Bus name and path are kept so that actionNames() and doAction() can address the object after
    // the walk.
    nodes.last().service = at.service;
    nodes.last().path = at.path.path();
    if (row || kind == QLatin1String("menu item")) {
        nodes.last().selectable = (state & kSelectable) != 0;
        nodes.last().selected = (state & kSelected) != 0;
    }
    if (kind == QLatin1String("combo box"))
        nodes.last().description = description(bus, at);
    // For "Mains", five characters long, the last one is asked for at offset 4. An empty text is
    // skipped, as its offset would be -1.
    if (kind == QLatin1String("text")) {
        nodes.last().text = text(bus, at);
        if (!nodes.last().text.isEmpty())
            nodes.last().lastCharacter = characterExtents(bus, at, nodes.last().text.size() - 1);
    }
    for (const Reference &child : children(bus, at))
        walk(bus, child, depth + 1, nodes);
}

} // namespace

// Qt keeps connection names per process, so the object's address goes into the name to keep
// several living readers apart.
AccessibleTree::AccessibleTree()
    : connectionName(QStringLiteral("accessibility-%1").arg(quintptr(this)))
{
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
}

AccessibleTree::~AccessibleTree()
{
    QDBusConnection::disconnectFromBus(connectionName);
    QDBusConnection::disconnectFromBus(connectionName + QStringLiteral("-session"));
    // Null when start() was never called or gave up before creating the process.
    if (sessionBus) {
        // The accessibility bus launcher ends with the session bus it serves.
        sessionBus->terminate();
        if (!sessionBus->waitForFinished(5000))
            sessionBus->kill();
        // Reaps the process after a kill; returns at once if it has already ended.
        sessionBus->waitForFinished(2000);
    }
}

// True once the bus has printed its address, which the other methods build on. After a failure the
// destructor still ends a daemon that was started.
bool AccessibleTree::start()
{
    if (!runtime.isValid())
        return false;
    sessionBus = std::make_unique<SessionBusProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher keeps its bus socket in the runtime directory: a private
    // one keeps parallel tests apart.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Without a display the bus launcher leaves no address on the X server's
    // root window, which Qt would prefer to the session bus, stale or not.
    environment.remove(QStringLiteral("DISPLAY"));
    sessionBus->setProcessEnvironment(environment);
    // Without forking, the daemon stays the direct child of QProcess, so terminate() and the
    // parent-death signal reach it. It prints its address on standard output, which is read below.
    sessionBus->start(QStringLiteral("dbus-daemon"),
                      {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!sessionBus->waitForStarted(5000))
        return false;
    QElapsedTimer waited;
    waited.start();
    // Waits for a whole line, in slices of 200 ms and for about 10 seconds at most, so that half
    // an address is never taken. Without a line the address stays empty and start() returns false.
    while (!sessionBus->canReadLine() && waited.elapsed() < 10000)
        sessionBus->waitForReadyRead(200);
    sessionAddress = QString::fromUtf8(sessionBus->readLine()).trimmed();
    return !sessionAddress.isEmpty();
}

// Call it after start(), as the bus address is empty before. The last variable makes Qt offer its
// accessibility tree although no screen reader is running.
QProcessEnvironment AccessibleTree::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    base.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return base;
}

void AccessibleTree::exportEnvironment() const
{
    // Starting from an empty environment leaves just the variables that environment() adds, so
    // nothing else in this process is changed.
    const QProcessEnvironment wanted = environment(QProcessEnvironment());
    for (const QString &name : wanted.keys())
        qputenv(name.toLocal8Bit().constData(), wanted.value(name).toLocal8Bit());
}

// Takes two steps: the session bus is asked for the address of the separate accessibility bus,
// then that one is connected under connectionName. A failed attempt leaves the flag unset, so the
// next read tries again.
bool AccessibleTree::connectAccessibilityBus()
{
    if (connected)
        return true;
    QDBusConnection session =
        QDBusConnection::connectToBus(sessionAddress, connectionName + QStringLiteral("-session"));
    if (!session.isConnected())
        return false;
    const QDBusMessage reply =
        session.call(QDBusMessage::createMethodCall(
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QDBusConnection accessibility =
        QDBusConnection::connectToBus(reply.arguments().first().toString(), connectionName);
    connected = accessibility.isConnected();
    return connected;
}

QList<AccessibleTree::Node> AccessibleTree::nodes(const QString &application)
{
    QList<Node> found;
    if (!connectAccessibilityBus()) {
        lastReadError = QStringLiteral("the accessibility bus could not be reached");
        return found;
    }
    const QDBusConnection bus = QDBusConnection(connectionName);
    const Reference registry{QStringLiteral("org.a11y.atspi.Registry"), QDBusObjectPath(ROOT_PATH)};
    // Cleared before the registry is asked, so a program listed earlier that fails to give its
    // name also counts as a failure of this read.
    firstFailureOfWalk.clear();
    QStringList programs;
    for (const Reference &program : children(bus, registry)) {
        programs << name(bus, program);
        if (programs.last() == application) {
            // Reset here so that the time covers the walk of the wanted program and not the search
            // for it. If the program is not found, slowestAnswerMs keeps its earlier value.
            slowestAnswerOfWalk = 0;
            walk(bus, program, 0, found);
            slowestAnswerMs = slowestAnswerOfWalk;
            // The first program of that name wins; a second one with the same name is not read.
            break;
        }
    }
    // walk() appends the program's root object even if its questions fail, so an empty list means
    // that no program matched. A list with some failure in it is still returned, marked as read in
    // part.
    if (found.isEmpty())
        lastReadError =
            QStringLiteral("%1 not found among the programs registered (%2)%3")
                .arg(application, programs.join(QStringLiteral(", ")),
                     firstFailureOfWalk.isEmpty() ? QString()
                                                  : QStringLiteral("; ") + firstFailureOfWalk);
    else if (!firstFailureOfWalk.isEmpty())
        lastReadError = QStringLiteral("read in part: ") + firstFailureOfWalk;
    else
        lastReadError.clear();
    return found;
}

bool AccessibleTree::isControl(const QString &role)
{
    static const QStringList controls = {
        QStringLiteral("push button"), QStringLiteral("check box"), QStringLiteral("radio button"),
        QStringLiteral("combo box"),   QStringLiteral("text"),      QStringLiteral("spin button"),
        QStringLiteral("slider"),      QStringLiteral("page tab")};
    return controls.contains(role);
}

// Decides both what walk() asks for and which marks dump() prints, so a role added here gets both.
bool AccessibleTree::isPlaced(const QString &role)
{
    return isControl(role) || role == QLatin1String("menu item");
}

QStringList AccessibleTree::names(const QString &application, const QString &wanted)
{
    QStringList found;
    for (const Node &node : nodes(application)) {
        if (node.role == wanted)
            found << node.name;
    }
    return found;
}

// Empty fields give empty entries, so positions in the list match the order of the text fields in
// the tree.
QStringList AccessibleTree::texts(const QString &application)
{
    QStringList found;
    for (const Node &node : nodes(application)) {
        if (node.role == QLatin1String("text"))
            found << node.text;
    }
    return found;
}

QStringList AccessibleTree::checkedNames(const QString &application)
{
    QStringList found;
    for (const Node &node : nodes(application)) {
        if (node.checked)
            found << node.name;
    }
    return found;
}

QStringList AccessibleTree::actionNames(const Node &node)
{
    QStringList found;
    // An empty path is how a node that find() did not find is recognised.
    if (!connectAccessibilityBus() || node.path.isEmpty())
        return found;
    const QDBusConnection bus = QDBusConnection(connectionName);
    const Reference at{node.service, QDBusObjectPath(node.path)};
    const QDBusMessage count =
        call(bus, at, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetNActions"));
    if (count.type() != QDBusMessage::ReplyMessage || count.arguments().isEmpty())
        return found;
    // NActions is a property on the bus; Qt answers the call form as well.
    QVariant answer = count.arguments().first();
    if (answer.canConvert<QDBusVariant>())
        answer = answer.value<QDBusVariant>().variant();
    const int actions = answer.toInt();
    for (int i = 0; i < actions; ++i) {
        const QDBusMessage name =
            call(bus, at, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetName"), {i});
        // A name that could not be read still takes its place as an empty string, because
        // doAction() uses the position in this list as the action's index.
        found << (name.arguments().isEmpty() ? QString() : name.arguments().first().toString());
    }
    return found;
}

// Asks for the names again to turn the action into its index. False covers an unknown action, an
// unreachable bus, an error reply and a program that itself answers false.
bool AccessibleTree::doAction(const Node &node, const QString &action)
{
    const int index = actionNames(node).indexOf(action);
    if (index < 0)
        return false;
    const QDBusConnection bus = QDBusConnection(connectionName);
    const QDBusMessage reply =
        call(bus, {node.service, QDBusObjectPath(node.path)},
             QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

// Reads the whole tree anew and returns the first exact match in tree order, or a default node if
// there is none.
AccessibleTree::Node AccessibleTree::find(const QString &application, const QString &role,
                                          const QString &name)
{
    for (const Node &node : nodes(application)) {
        if (node.role == role && node.name == name)
            return node;
    }
    return Node();
}

QString AccessibleTree::dump(const QList<Node> &nodes)
{
    QString text;
    for (const Node &node : nodes) {
        // Two spaces per level: a disabled but visible check box "Beep" at depth 2 becomes "
        // check box: Beep (disabled)".
        text += QString(node.depth * 2, QLatin1Char(' ')) + node.role + QStringLiteral(": ") +
                node.name;
        if (isPlaced(node.role))
            text += (node.enabled ? QString() : QStringLiteral(" (disabled)")) +
                    (node.editable ? QStringLiteral(" (editable)") : QString()) +
                    (node.showing ? QString() : QStringLiteral(" (hidden)"));
        // What a text field holds, where its name does not say it.
        if (!node.text.isEmpty() && node.text != node.name)
            text += QStringLiteral(" holding \"") + node.text + QLatin1Char('"');
        if (!node.description.isEmpty())
            text += QStringLiteral(" showing \"") + node.description + QLatin1Char('"');
        if (node.selectable)
            text += node.selected ? QStringLiteral(" (selected)") : QStringLiteral(" (selectable)");
        text += QLatin1Char('\n');
    }
    return text;
}
