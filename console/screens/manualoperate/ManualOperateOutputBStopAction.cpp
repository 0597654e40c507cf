/*
 * Differs from the outlet B start action only in the order it names; both read back the same state
 * entry.
 */
#include "manualoperate/ManualOperateOutputBStopAction.h"

ManualOperateOutputBStopAction::ManualOperateOutputBStopAction(QObject *parent)
    : ManualOperateOutletAction(QStringLiteral("DATA_ID_STOP_OUTPUT_B_CONTROL"),
                                QStringLiteral("STOP_OUTPUT_B_CONTROL"),
                                QStringLiteral("DATA_ID_GET_OUTPUT_B_STATE"),
                                QStringLiteral("GET_OUTPUT_B_STATE"), parent)
{
}
