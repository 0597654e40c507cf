#pragma once

#include "script/ScriptChoiceModel.h"

// The script protocols in the order of the form ("scriptCommandTypeModel").
class ScriptCommandTypeModel : public ScriptChoiceModel
{
    Q_OBJECT
public:
    explicit ScriptCommandTypeModel(DataClassController *controller, QObject *parent = nullptr);

private:
    void initalize();
};
