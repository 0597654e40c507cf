#pragma once

// Registers the agent's own catalogues ("Sentrel_" followed by "en", "ja" or
// "zh", under ":/translations"). Resources of a static library are only
// linked in when something references them, so the agent (and a test that
// loads these catalogues) calls this once before loading them.
void initAgentTranslations();
