/*
 * Only hands the parent on; the accessors are inline.
 */
#include "TerminalProcessBotBuilder.h"

TerminalProcessBotBuilder::TerminalProcessBotBuilder(QObject *parent) : TerminalBotBuilder(parent)
{
}
