/*
 * Passes the key "scriptOS" to the shared choice model and sets four fixed labels, "その他" first.
 */
#include "script/ScriptOSModel.h"

ScriptOSModel::ScriptOSModel(DataClassController *controller, QObject *parent)
    : ScriptChoiceModel("scriptOS", controller, parent)
{
    initalize();
}

void ScriptOSModel::initalize()
{
    setLabels({QStringLiteral("その他"), QStringLiteral("Windows"), QStringLiteral("Linux"),
               QStringLiteral("Mac")});
}
