#pragma once

#include "AccessibleTree.h"
#include "ConsoleSession.h"

#include <QElapsedTimer>

#include <functional>

// A control of the console as a screen reader finds it: of that role and
// name (a combo box also by the entry it tells chosen), reported showing,
// with the middle of its extents inside area; a null rectangle when none is.
inline QRect shownControl(AccessibleTree &tree, const QString &application, const QString &role,
                          const QString &name, const QRect &area)
{
    for (const AccessibleTree::Node &node : tree.nodes(application)) {
        const bool named = node.name == name ||
                           (node.role == QLatin1String("combo box") && node.description == name);
        if (node.role == role && named && node.showing && !node.extents.isEmpty() &&
            area.contains(node.extents.center()))
            return node.extents;
    }
    return QRect();
}

// Waits until that control shows, then clicks its middle.
inline bool clickShownControl(ConsoleSession &session, AccessibleTree &tree,
                              const QString &application, const QString &role, const QString &name,
                              const QRect &area)
{
    QRect at;
    waitUntil(
        [&] {
            at = shownControl(tree, application, role, name, area);
            return !at.isNull();
        },
        20000);
    return !at.isNull() && session.click(at.center());
}

// What a screen reader read of one role, for a failure message: the names,
// or that the tree could not be read and why.
inline QString namesRead(const AccessibleTree &tree, const QList<AccessibleTree::Node> &nodes,
                         const QString &role)
{
    if (nodes.isEmpty())
        return QStringLiteral("the accessibility tree could not be read (%1)")
            .arg(tree.lastError());
    // The last first: a box that opened comes last in the tree, and the
    // message is cut after about 1 KB.
    QStringList names;
    for (const AccessibleTree::Node &node : nodes) {
        if (node.role == role)
            names.prepend(QLatin1Char('"') + node.name + QLatin1Char('"'));
    }
    return QStringLiteral("the %1s read, the last first: %2%3")
        .arg(role, names.join(QStringLiteral(", ")),
             tree.lastError().isEmpty() ? QString()
                                        : QStringLiteral(" (") + tree.lastError() + ')');
}

// Waits until the console shows a node of that role and name, reading the
// tree again until the bound: the console's answer may come a moment later,
// and a read on a busy machine may fail. On failure why tells what was read
// last and the screenshot saved then (shot, under the session's folder);
// read, when given, has the tree as it was read last.
inline bool waitForShown(AccessibleTree &tree, ConsoleSession &session, const QString &application,
                         const QString &role, const QString &name, const QString &shot,
                         QString *why = nullptr, int timeoutMs = 30000,
                         QList<AccessibleTree::Node> *read = nullptr)
{
    // A tree that cannot be read says nothing of the console: the registry
    // of the accessibility bus may itself wait on a call to the program,
    // which D-Bus ends after its 25 s, so such reads go on that much longer.
    constexpr int kBusReplyTimeoutMs = 25000;
    QList<AccessibleTree::Node> nodes;
    QElapsedTimer waited;
    waited.start();
    const auto shows = [&] {
        nodes = tree.nodes(application);
        for (const AccessibleTree::Node &node : qAsConst(nodes)) {
            if (node.role == role && node.name == name)
                return true;
        }
        return false;
    };
    bool shown = waitUntil(shows, timeoutMs);
    if (!shown && nodes.isEmpty()) {
        qWarning().noquote() << "the accessibility tree could not be read for" << waited.elapsed()
                             << "ms:" << tree.lastError() << "; reading on";
        shown =
            waitUntil([&] { return shows() || !nodes.isEmpty(); }, kBusReplyTimeoutMs) && shows();
    }
    if (!shown && why) {
        const QString path = session.screenshot(shot);
        *why = QStringLiteral("no %1 \"%2\" shown in %3 ms; the screen: %4; %5")
                   .arg(role, name)
                   .arg(waited.elapsed())
                   .arg(path.isEmpty() ? QStringLiteral("not saved") : path,
                        namesRead(tree, nodes, role));
    }
    if (read)
        *read = nodes;
    return shown;
}

inline bool waitForLabel(AccessibleTree &tree, ConsoleSession &session, const QString &application,
                         const QString &text, const QString &shot, QString *why = nullptr,
                         int timeoutMs = 30000, QList<AccessibleTree::Node> *read = nullptr)
{
    return waitForShown(tree, session, application, QStringLiteral("label"), text, shot, why,
                        timeoutMs, read);
}

// Whether the console's short notice has said text since it started. The
// notice keeps its last text as its accessible name after it fades, so this
// stays true where a look at the screen would have to catch the notice in
// the two seconds it shows.
inline bool noticeSaid(AccessibleTree &tree, const QString &application, const QString &text)
{
    for (const AccessibleTree::Node &node : tree.nodes(application)) {
        if (node.role == QLatin1String("alert message") && node.name == text)
            return true;
    }
    return false;
}

// What a screen reader user does without a mouse: a node of that role and
// name, showing and enabled, run its action (found afresh each try: a page
// may remake its objects meanwhile). True once the action was run; why, for
// a failure message, is the tree as it was last read.
inline bool actOnShown(AccessibleTree &tree, const QString &application, const QString &role,
                       const QString &name, const QString &action, QString *why = nullptr,
                       int timeoutMs = 20000)
{
    QList<AccessibleTree::Node> nodes;
    const bool done = waitUntil(
        [&] {
            nodes = tree.nodes(application);
            for (const AccessibleTree::Node &node : qAsConst(nodes)) {
                const bool usable = role == QLatin1String("row") || (node.enabled && node.showing);
                if (node.role == role && node.name == name && usable)
                    return tree.doAction(node, action);
            }
            return false;
        },
        timeoutMs);
    if (!done && why) {
        // Those of the role first: the message is cut after about 1 KB.
        QStringList sameRole;
        for (const AccessibleTree::Node &node : qAsConst(nodes)) {
            if (node.role == role)
                sameRole << QStringLiteral("\"%1\"%2%3 [%4]")
                                .arg(node.name, node.enabled ? "" : " disabled",
                                     node.showing ? "" : " hidden",
                                     tree.actionNames(node).join(QLatin1Char(',')));
        }
        *why = QStringLiteral("no %1 \"%2\" took %3; those of the role: %4; the tree:\n")
                   .arg(role, name, action, sameRole.join(QStringLiteral("; "))) +
               AccessibleTree::dump(nodes);
        qWarning().noquote() << *why;
    }
    return done;
}

// Runs that action until effect() holds: an action the console dropped
// while it waited on the agent (its log tells) is run again, as a user would.
inline bool actUntil(AccessibleTree &tree, const ConsoleSession &session,
                     const QString &application, const QString &role, const QString &name,
                     const QString &action, const std::function<bool()> &effect,
                     QString *why = nullptr)
{
    constexpr int kMaxTries = 5;
    QStringList drops;
    for (int tries = 1; tries <= kMaxTries; ++tries) {
        const qint64 since = ConsoleSession::monotonicMs();
        if (!actOnShown(tree, application, role, name, action, why))
            return false;
        bool dropped = false;
        const bool done = waitUntil(
            [&] {
                if (effect())
                    return true;
                const QString drop =
                    session.inputDroppedSince(since, QStringLiteral("AccessibleAction"));
                dropped = !drop.isEmpty();
                if (dropped)
                    drops << drop;
                return dropped;
            },
            30000);
        if (done && !dropped)
            return true;
        if (!done)
            break;
        // What was dropped may be a second delivery of the same action
        // (asked again while the console, busy with the first, did not
        // answer): the first may have been taken and wait on the agent. Its
        // effect shows once the console's wait box has gone.
        waitUntil([&] { return !session.waitBoxShows(); }, 60000);
        if (effect())
            return true;
    }
    if (why)
        *why = QStringLiteral("%1 on %2 \"%3\" had no effect (%4 dropped: %5); the tree:\n")
                   .arg(action, role, name)
                   .arg(drops.size())
                   .arg(drops.join(QStringLiteral("; "))) +
               AccessibleTree::dump(tree.nodes(application));
    return false;
}

// Chooses a list row by its name with its press, as a screen reader does;
// true once the tree tells the row selected.
inline bool chooseRow(AccessibleTree &tree, const ConsoleSession &session,
                      const QString &application, const QString &name, QString *why = nullptr)
{
    const QString row = QStringLiteral("row");
    return actUntil(
        tree, session, application, row, name, QStringLiteral("Press"),
        [&] { return tree.find(application, row, name).selected; }, why);
}

// Gives a field the keys, as a screen reader does.
inline bool focusField(AccessibleTree &tree, const ConsoleSession &session,
                       const QString &application, const QString &role, const QString &name,
                       QString *why = nullptr)
{
    return actUntil(
        tree, session, application, role, name, QStringLiteral("SetFocus"),
        [&] { return tree.find(application, role, name).focused; }, why);
}
