#pragma once

#include "AccessibleTree.h"

#include <QList>
#include <QString>
#include <QStringList>

// The demo's questions about what the console and the tray icon show, asked
// of their accessible objects: which page the console's main window shows
// and what is on it, and what the tray's countdown window says. The demo
// runs the programs in English, so the texts looked for are English.
class ShownChecks
{
public:
    struct Verdict
    {
        bool shown = false;
        // What was asked for as found, or what shows instead.
        QString text;
    };

    // The application whose objects a check reads; empty for an unknown
    // check or a wrong number of arguments.
    static QString application(const QString &check, const QStringList &arguments);

    // The checks, with their arguments:
    //   joined APPLICATION          the program has joined the bus
    //   page TITLE                  the console shows the page TITLE
    //   param VALUE...              the shutdown parameter page with these
    //                               values in its first fields
    //   eventlog                    the event log page listing a power failure
    //   top                         the top page with the UPS on battery and
    //                               the power failure in its event box
    //   countdown TITLE             the tray's window TITLE counting down,
    //                               with a battery level and a time
    static Verdict evaluate(const QString &check, const QStringList &arguments,
                            const QList<AccessibleTree::Node> &nodes);
};
