#pragma once

// The index in names (language tags such as "en", "ja", "zh-Hans") of the
// first of the user's preferred languages that one of them names, or -1 when
// none does. A tag without a script or a country matches every form of its
// language; one with a script or a country matches only that form.
int findCurrentLanguage(const char **names, int count);
