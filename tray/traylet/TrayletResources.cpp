/*
 * Registers the tray icon's image resources and both translation sets in one call.
 */
#include "TrayletResources.h"

#include "CommonTranslations.h"
#include "TrayletTranslations.h"

#include <QtGlobal>

void initTrayletResources()
{
    Q_INIT_RESOURCE(TrayletImages);
    initCommonTranslations();
    initTrayletTranslations();
}
