#pragma once

#include <QString>

// The folder on the agent's computer where the agent writes the log saves,
// PDFs and system information it makes for a console. The agent's reply
// names no file, and the folder is fixed by the installation.
QString agentOutputFolder();
