/*
 * Naming each resource's initializer makes the linker keep it; Q_INIT_RESOURCE only works outside
 * a namespace.
 */
#include "CommonTranslations.h"

#include <QtGlobal>

void initCommonTranslations()
{
    Q_INIT_RESOURCE(translations_qt);
    Q_INIT_RESOURCE(translations_logResource);
}
