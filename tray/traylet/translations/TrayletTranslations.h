#pragma once

// Registers the tray icon's own catalogues ("Traylet_" followed by "en", "ja"
// or "zh", under ":/translations"). Resources of a static library are only
// linked in when something references them, so the program (and a test that
// loads these catalogues) calls this once before loading them.
void initTrayletTranslations();
