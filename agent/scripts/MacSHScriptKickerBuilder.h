#pragma once

#include "TerminalProcessBotBuilder.h"

// Local scripts of the scripts folder, run by the shell. The dialogue has no
// steps: the run is the script's own.
class MacSHScriptKickerBuilder : public TerminalProcessBotBuilder
{
    Q_OBJECT

public:
    explicit MacSHScriptKickerBuilder(QObject *parent = nullptr);

    // Keeps the path; the file is checked when the terminal opens.
    bool loadScriptFile(const QString &path) override;
    QSharedPointer<RemoteTerminalAccessor> createAccessor() override;

    QString scriptFilePath;
};
