#include "CommandLineCheck.h"
#include "Keyfell.h"

#include <iostream>

int main(int argc, char *argv[])
{
    // An option it does not know (a mistyped "-z", say) ends it with 2 and
    // touches no keychain; what it knows, run reads as before.
    CommandLineSyntax syntax;
    syntax.program = "Keyfell";
    syntax.usage = usageLine();
    syntax.options = {{"-Z", true, ""}, {"-t", true, ""}, {"-h", false, ""}};
    // Plain values are ignored, and an option's name is never a value.
    syntax.maxArguments = -1;
    syntax.optionNamesEndValues = true;
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

    // Otherwise the exit status is 0 in every case, also when the run ends early.
    try {
        run(argc, argv);
    } catch (...) {
    }
    std::cout.flush();
    return 0;
}
