#pragma once

#include <QByteArray>
#include <QString>

// The system's time zone as a value of TZ, read from its zone file
// (/etc/localtime under the data root): the zone's name when the file is a
// link into a zone folder ("Europe/Berlin"), else the file that holds the
// zone (":/etc/localtime", or the link's target). "" when there is none.
// With TZ set, the C library reads the zone once, instead of looking at the
// zone file each time a local time is asked for.
QByteArray zoneFromLocaltime(const QString &zoneFile);

// The zone file the agent follows.
QString systemZoneFile();

// Sets TZ from the zone file, unless TZ is already set (then it wins, as it
// does in the C library); without a zone file, to UTC ("UTC0"), which the C
// library would take then. To be called before any other thread starts.
// True when TZ was set here, so that changes of the file are to be followed.
bool setZoneFromSystem();

// What a zone of zoneFromLocaltime holds when it names a file: the file's
// bytes ("" when it cannot be read); "" for a zone's name.
QByteArray zoneText(const QByteArray &zone);

// Puts zone in force for the process: TZ and the C library's rules.
// The same file changed in place is named another way, as the C library
// reads a zone again only when TZ changes.
void applyZone(const QByteArray &zone);
