/*
 * Supplies the five protocol labels in fixed order; an unknown name falls back to row 0, "なし".
 */
#include "script/ScriptCommandTypeModel.h"

ScriptCommandTypeModel::ScriptCommandTypeModel(DataClassController *controller, QObject *parent)
    : ScriptChoiceModel("scriptType", controller, parent)
{
    initalize();
}

void ScriptCommandTypeModel::initalize()
{
    setLabels({QStringLiteral("なし"), QStringLiteral("コマンドライン"), QStringLiteral("SSH V1"),
               QStringLiteral("SSH V2"), QStringLiteral("Telnet")});
}
