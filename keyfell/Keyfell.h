#pragma once

// What the next command-line value is.
enum class ParamState
{
    None, // a plain value, ignored
    KC,   // the keychain path
    HASH  // the certificate's SHA-1 digest in hex
};

// The whole program: reads the options, finds the identities of the
// certificate with the given digest and deletes them. Every message is one
// line on standard output.
void run(int argc, char *argv[]);
void printHelp();
// "[Usage] Keyfell ...", the line printHelp prints.
const char *usageLine();
