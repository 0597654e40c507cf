#pragma once

#include "script/ScriptChoiceModel.h"

// Whether the script runs at shutdown ("scriptShutdownModel").
class ScriptShutdownModel : public ScriptChoiceModel
{
    Q_OBJECT
public:
    explicit ScriptShutdownModel(DataClassController *controller, QObject *parent = nullptr);

private:
    void initalize();
};
