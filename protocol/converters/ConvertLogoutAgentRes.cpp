/*
 * Returns true without looking at the text, so the command keeps its earlier values.
 */
#include "ConvertLogoutAgentRes.h"

ConvertLogoutAgentRes::ConvertLogoutAgentRes(QObject *parent) : AbstractConvertCommand(parent) {}

bool ConvertLogoutAgentRes::convert(std::string, CommandClass &)
{
    return true;
}
