/*
 * Sorts a program's arguments into known options with their values, help and version requests, and
 * plain arguments, and turns the result into an exit status or -1. The argv form copies into a
 * vector and hands over to the vector form, which finishes its pass before it looks at counts,
 * help or version. An unknown option can end that pass at once, so it wins even over a help
 * request standing before it. Nothing is kept between calls.
 */
#include "CommandLineCheck.h"

#include <algorithm>
#include <cstdio>

namespace {

// The result points into syntax.options, so it lasts only as long as that vector is left
// unchanged. With duplicate names the first entry wins.
const CommandLineOption *findOption(const CommandLineSyntax &syntax, const std::string &name)
{
    for (const CommandLineOption &option : syntax.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool isHelp(const CommandLineSyntax &syntax, const std::string &argument)
{
    return std::find(syntax.helpNames.begin(), syntax.helpNames.end(), argument) !=
           syntax.helpNames.end();
}

// "--name=value" of an option that takes a value.
bool isAttachedValue(const CommandLineSyntax &syntax, const std::string &argument)
{
    if (!syntax.attachedValues || argument.compare(0, 2, "--") != 0)
        return false;
    // The first '=' splits the argument: "--level=a=b" looks up "--level" and leaves "a=b" as the
    // value. A known option that takes no value gives false here.
    const std::string::size_type equals = argument.find('=');
    if (equals == std::string::npos)
        return false;
    const CommandLineOption *option = findOption(syntax, argument.substr(0, equals));
    return option != nullptr && option->takesValue;
}

void printUsage(const CommandLineSyntax &syntax)
{
    std::string text = syntax.usage + '\n';
    // Both loops skip options without help, so width is never less than a printed name and the
    // subtraction cannot wrap. With "-Z" and "--stop" width is 6: "-Z" gets 6 spaces, "--stop"
    // gets 2.
    std::string::size_type width = 0;
    for (const CommandLineOption &option : syntax.options)
        if (!option.help.empty())
            width = std::max(width, option.name.size());
    for (const CommandLineOption &option : syntax.options)
        if (!option.help.empty())
            text += "  " + option.name + std::string(width - option.name.size() + 2, ' ') +
                    option.help + '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int commandLineError(const CommandLineSyntax &syntax, const std::string &message)
{
    // One write, so the two lines stay together beside other output.
    const std::string text = syntax.program + ": " + message + '\n' + syntax.usage + '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    return 2;
}

int checkCommandLine(const CommandLineSyntax &syntax, const std::vector<std::string> &arguments)
{
    bool help = false;
    bool version = false;
    std::vector<std::string> plain;
    std::string firstLookingLikeOption;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Options come first, so a value is skipped before it can be taken for a help request or
        // an unknown option. With optionNamesEndValues, a known name after the option is not
        // skipped and gets its own turn.
        if (const CommandLineOption *option = findOption(syntax, argument)) {
            // A missing value is the program's own affair, as before.
            if (option->takesValue && i + 1 < arguments.size() &&
                !(syntax.optionNamesEndValues && findOption(syntax, arguments[i + 1])))
                ++i;
            continue;
        }
        if (isHelp(syntax, argument)) {
            help = true;
            continue;
        }
        if (!syntax.version.empty() && argument == "--version") {
            version = true;
            continue;
        }
        if (isAttachedValue(syntax, argument))
            continue;
        // A lone "-" is a plain argument, as everywhere.
        const bool looksLikeOption = argument.size() > 1 && argument[0] == '-';
        if (looksLikeOption && !syntax.argumentsMayLookLikeOptions)
            return commandLineError(syntax, "unknown option '" + argument + "'");
        // Kept for the count check below, where a surplus is more likely a mistyped option than an
        // extra argument.
        if (looksLikeOption && firstLookingLikeOption.empty())
            firstLookingLikeOption = argument;
        plain.push_back(argument);
    }
    // A negative maximum must be ruled out before the cast, which would make it huge. With a
    // maximum of 1 and the arguments "a" and "b", plain[1], the first one too many, is named.
    if (syntax.maxArguments >= 0 && plain.size() > std::size_t(syntax.maxArguments)) {
        if (!firstLookingLikeOption.empty())
            return commandLineError(syntax, "unknown option '" + firstLookingLikeOption + "'");
        return commandLineError(syntax, "unexpected argument '" + plain[syntax.maxArguments] + "'");
    }
    // Answered before the minimum is checked, so a program with required arguments still accepts
    // --help alone. Help wins over version when both are given.
    if (help) {
        printUsage(syntax);
        return 0;
    }
    if (version) {
        const std::string text = syntax.program + ' ' + syntax.version + '\n';
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (plain.size() < std::size_t(std::max(syntax.minArguments, 0)))
        return commandLineError(syntax, "missing argument");
    return -1;
}

int checkCommandLine(const CommandLineSyntax &syntax, int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    return checkCommandLine(syntax, arguments);
}
