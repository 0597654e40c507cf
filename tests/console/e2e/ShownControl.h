#pragma once

#include "AccessibleTree.h"
#include "ConsoleSession.h"

// A control of the console as a screen reader finds it: of that role and
// name, reported showing, with the middle of its extents inside area; a null
// rectangle when none is.
inline QRect shownControl(AccessibleTree &tree, const QString &application, const QString &role,
                          const QString &name, const QRect &area)
{
    for (const AccessibleTree::Node &node : tree.nodes(application)) {
        if (node.role == role && node.name == name && node.showing && !node.extents.isEmpty() &&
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
