/*
 * Fills the choice list from orderedTextCodecNames() on construction; both getters call the
 * ordering functions afresh rather than reading the stored rows.
 */
#include "script/ScriptCharCodeModel.h"

#include "script/TextCodecOrder.h"

ScriptCharCodeModel::ScriptCharCodeModel(DataClassController *controller, QObject *parent)
    : ScriptChoiceModel("scriptCharCode", controller, parent)
{
    initalize();
}

void ScriptCharCodeModel::initalize()
{
    setLabels(orderedTextCodecNames());
}

QStringList ScriptCharCodeModel::getStrTextCodecList() const
{
    return orderedTextCodecNames();
}

QList<QTextCodec *> ScriptCharCodeModel::getTextCodecList() const
{
    return orderedTextCodecs();
}
