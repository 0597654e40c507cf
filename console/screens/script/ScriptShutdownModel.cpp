/*
 * Passes the key "scriptShutdown" to the shared choice model and sets two fixed labels, "する"
 * first.
 */
#include "script/ScriptShutdownModel.h"

ScriptShutdownModel::ScriptShutdownModel(DataClassController *controller, QObject *parent)
    : ScriptChoiceModel("scriptShutdown", controller, parent)
{
    initalize();
}

void ScriptShutdownModel::initalize()
{
    setLabels({QStringLiteral("する"), QStringLiteral("しない")});
}
