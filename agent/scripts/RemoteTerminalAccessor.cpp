/*
 * Gives the abstract terminal interface its constructor and destructor.
 */
#include "RemoteTerminalAccessor.h"

RemoteTerminalAccessor::RemoteTerminalAccessor(QObject *parent) : QObject(parent) {}

RemoteTerminalAccessor::~RemoteTerminalAccessor() = default;
