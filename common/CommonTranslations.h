#pragma once

// Registers the catalogue collections that common/ carries: "translations_qt"
// (Qt's own texts, prefix "qt_") and "translations_logResource" (the event
// texts, prefix "logResource_"), both under ":/translations". Resources of a
// static library are only linked in when something references them, so every
// program that installs translators calls this once at start, before loading
// them. Calling it again does no harm.
void initCommonTranslations();
