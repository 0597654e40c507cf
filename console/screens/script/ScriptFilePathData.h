#pragma once

#include <QString>

// One dialogue file the agent offers, by the name it sent.
struct ScriptFilePathData
{
    QString path;
};
