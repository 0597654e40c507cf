#pragma once

#include "script/ScriptChoiceModel.h"

#include <QList>

class QTextCodec;

// The character sets this console offers, in the editor's order ("scriptCharCodeModel").
class ScriptCharCodeModel : public ScriptChoiceModel
{
    Q_OBJECT
public:
    explicit ScriptCharCodeModel(DataClassController *controller, QObject *parent = nullptr);

    Q_INVOKABLE QStringList getStrTextCodecList() const;
    Q_INVOKABLE QList<QTextCodec *> getTextCodecList() const;

protected:
    // A stored name this console lacks must not silently become another
    // character set: the screen keeps it as an extra row.
    int notFound() const override { return -1; }

private:
    void initalize();
};
