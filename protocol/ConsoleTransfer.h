#pragma once

#include <string>

// A console command as the agent's bus carries it to the login controller:
// "[" destination "][" inner command "]" name, both bracket contents quoted
// as the grammar's %s reads them. The inner command's own quoted arguments
// are therefore escaped twice inside the transfer, and once again after
// reading, as the destination's %s expects.
struct ConsoleTransfer
{
    std::string destination;  // the component that is to serve the inner command
    std::string innerCommand; // the complete command text the destination receives
    std::string name;         // the command name behind the brackets
};

// The leading command name (identifier) of a bus text; empty when it has none.
std::string commandNameOf(const std::string &command);

// Writes the transfer of innerCommand to destination; the name behind the
// brackets is the inner command's own name. False, with transfer untouched,
// when the inner command does not begin with a name or either text holds a
// NUL byte (the grammar would cut the text short there).
bool writeConsoleTransfer(const std::string &destination, const std::string &innerCommand,
                          std::string *transfer);

// Reads a transfer text into its three parts. False, with transfer untouched,
// unless the text is exactly the layout above: the name must follow the
// closing bracket directly and nothing may follow the name.
bool readConsoleTransfer(const std::string &text, ConsoleTransfer *transfer);
