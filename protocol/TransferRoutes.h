#pragma once

#include <string>
#include <vector>

struct ConsoleTransfer;

// Which component serves each command that a console may send through the
// login controller, so that forwarding is decided from this table alone.
struct TransferRoute
{
    std::string form;                  // the transfer form, "[%s][%s]" and the name
    std::string name;                  // the transferred command name
    std::vector<std::string> servedBy; // addresses whose formats accept the inner
                                       // command; empty: the login controller's own
};

// Every transfer form, in the order of the shared constants header.
const std::vector<TransferRoute> &transferRoutes();

// The route of a transferred command name (exact match), or null.
const TransferRoute *findTransferRoute(const std::string &name);

// True only when the transfer names a command that some component serves,
// its destination is one of the components serving that command, and its
// inner command is that very command. Login and logout are never forwarded.
// The logged-on account's rights are for the caller to check.
bool transferMayBeForwarded(const ConsoleTransfer &transfer);
