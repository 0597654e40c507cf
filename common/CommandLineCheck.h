#pragma once

// Every program checks its command line against its own table before it
// starts anything: an option it does not know ends it with status 2 instead
// of being ignored (an ignored typo on a root shell once started a second
// agent). Plain C++, so that the programs without Qt use it too.

#include <string>
#include <vector>

// One option as written on the command line.
struct CommandLineOption
{
    std::string name;        // "--stop", "-Z"
    bool takesValue = false; // the next argument is its value
    std::string help;        // its line under the usage for --help; empty: none
};

struct CommandLineSyntax
{
    std::string program;
    std::string usage; // the whole usage line
    std::vector<CommandLineOption> options;
    // How many plain arguments (not options, not values) it takes; -1: any.
    int minArguments = 0;
    int maxArguments = 0;
    // Printed after the program's name by --version; empty: no --version.
    std::string version;
    std::vector<std::string> helpNames{"--help"};
    // "--name=value" for an option that takes a value.
    bool attachedValues = false;
    // The name of an option where a value is due is that option, not the
    // value (Keyfell's reader).
    bool optionNamesEndValues = false;
    // A plain argument may begin with "-" (an askpass prompt): while the
    // count fits, nothing that is not an option is refused.
    bool argumentsMayLookLikeOptions = false;
};

// -1 when the program is to run. Otherwise the status to exit with: 0 after
// the usage (--help) or the version on standard output, 2 after a one-line
// error and the usage line on standard error.
int checkCommandLine(const CommandLineSyntax &syntax, const std::vector<std::string> &arguments);
// The same for argv after the program path.
int checkCommandLine(const CommandLineSyntax &syntax, int argc, char **argv);
// A usage fault the program finds itself (a bad value): the message and the
// usage line on standard error; returns 2.
int commandLineError(const CommandLineSyntax &syntax, const std::string &message);
