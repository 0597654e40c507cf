/*
 * Gives the base class the outlet C start order, paired with the outlet C state query that is run
 * after it.
 */
#include "manualoperate/ManualOperateOutputCStartAction.h"

ManualOperateOutputCStartAction::ManualOperateOutputCStartAction(QObject *parent)
    : ManualOperateOutletAction(QStringLiteral("DATA_ID_START_OUTPUT_C_CONTROL"),
                                QStringLiteral("START_OUTPUT_C_CONTROL"),
                                QStringLiteral("DATA_ID_GET_OUTPUT_C_STATE"),
                                QStringLiteral("GET_OUTPUT_C_STATE"), parent)
{
}
