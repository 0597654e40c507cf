/*
 * Names the outlet C stop order and shares its state query with the start action; all behaviour is
 * in the base class.
 */
#include "manualoperate/ManualOperateOutputCStopAction.h"

ManualOperateOutputCStopAction::ManualOperateOutputCStopAction(QObject *parent)
    : ManualOperateOutletAction(QStringLiteral("DATA_ID_STOP_OUTPUT_C_CONTROL"),
                                QStringLiteral("STOP_OUTPUT_C_CONTROL"),
                                QStringLiteral("DATA_ID_GET_OUTPUT_C_STATE"),
                                QStringLiteral("GET_OUTPUT_C_STATE"), parent)
{
}
