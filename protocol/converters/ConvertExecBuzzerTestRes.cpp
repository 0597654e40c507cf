/*
 * Configures the base for one-step marking, with no groups to store.
 */
#include "ConvertExecBuzzerTestRes.h"

ConvertExecBuzzerTestRes::ConvertExecBuzzerTestRes(QObject *parent)
    : GroupReplyConverter("EXEC_BUZZER_TEST", ReadingStyle::OneStepMarking, {}, parent)
{
}
