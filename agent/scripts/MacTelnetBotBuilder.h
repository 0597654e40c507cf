/*
 * Declares the script builder whose createAccessor() override supplies a telnet client as the
 * terminal.
 */
#pragma once

#include "TerminalProcessBotBuilder.h"

// Scripts over telnet.
class MacTelnetBotBuilder : public TerminalProcessBotBuilder
{
    Q_OBJECT

public:
    explicit MacTelnetBotBuilder(QObject *parent = nullptr);

    QSharedPointer<RemoteTerminalAccessor> createAccessor() override;
};
