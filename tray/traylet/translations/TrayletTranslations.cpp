/*
 * Registers the tray icon's translation catalogues from code in the global namespace.
 */
#include "TrayletTranslations.h"

#include <QtGlobal>

void initTrayletTranslations()
{
    Q_INIT_RESOURCE(translations_Traylet);
}
