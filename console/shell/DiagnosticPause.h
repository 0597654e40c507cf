#pragma once

#include <QString>

// The console link's trace hooks. They write nothing; each pauses the calling
// thread for 10 ms, which paces the link's wait loops.
void handleLog(const QString &text);
void newLine();
