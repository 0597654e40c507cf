#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Puts the console's accessible items (ConsoleAccessibleItem) in place of
// Qt Quick's own, so that the accessibility tree tells which controls are
// greyed out, and lists open pop-ups among the console's windows
// (ConsoleAccessibleApplication).
class ConsoleAccessibility
{
public:
    // Once, before the first window is shown.
    static void install();

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
