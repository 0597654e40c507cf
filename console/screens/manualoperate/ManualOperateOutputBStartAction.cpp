/*
 * Supplies the start order and state query names for outlet B; the base class does the sending,
 * state reading and redrawing.
 */
#include "manualoperate/ManualOperateOutputBStartAction.h"

ManualOperateOutputBStartAction::ManualOperateOutputBStartAction(QObject *parent)
    : ManualOperateOutletAction(QStringLiteral("DATA_ID_START_OUTPUT_B_CONTROL"),
                                QStringLiteral("START_OUTPUT_B_CONTROL"),
                                QStringLiteral("DATA_ID_GET_OUTPUT_B_STATE"),
                                QStringLiteral("GET_OUTPUT_B_STATE"), parent)
{
}
