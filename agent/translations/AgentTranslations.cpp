/*
 * Registers the translation resource; Q_INIT_RESOURCE must stay outside any namespace.
 */
#include "AgentTranslations.h"

#include <QtGlobal>

void initAgentTranslations()
{
    Q_INIT_RESOURCE(translations_Sentrel);
}
