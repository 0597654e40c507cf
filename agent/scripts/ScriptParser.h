#pragma once

#include "ScriptSequence.h"

#include <QList>
#include <QObject>
#include <QString>

class ScriptShutdownParams;

// Turns a dialogue text into its exchanges. Non-empty lines alternate
// between "rcv=" (the expected text) and "snd=" (the reply), starting with a
// receive line; empty lines are not counted. In both values "<CR>" becomes
// CR LF and each placeholder "$u1", "$p1", "$u2", "$p2" becomes the value of
// its own parameter.
class ScriptParser : public QObject
{
    Q_OBJECT

public:
    explicit ScriptParser(QObject *parent = nullptr);

    // Throws ScriptParseError "line N:Script parse error." at the first line
    // with the wrong prefix; no partial list is returned.
    virtual QList<ScriptSequence> parse(const QString &script, const ScriptShutdownParams &params);

    QString parseLineValue(QString value, const ScriptShutdownParams &params) const;
};
