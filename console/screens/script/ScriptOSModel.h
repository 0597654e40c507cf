/*
 * A choice model that fills itself with its labels while it is being constructed.
 */
#pragma once

#include "script/ScriptChoiceModel.h"

// The target OS choices ("scriptOsModel").
class ScriptOSModel : public ScriptChoiceModel
{
    Q_OBJECT
public:
    explicit ScriptOSModel(DataClassController *controller, QObject *parent = nullptr);

private:
    void initalize();
};
