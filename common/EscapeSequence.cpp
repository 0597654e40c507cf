/*
 * Sizes a buffer from the text and lets PutString write the quoted form through a cursor, whose
 * final position gives the length.
 */
#include "EscapeSequence.h"

#include "MessageGrammar.h"

#include <cstring>
#include <vector>

EscapeSequence::EscapeSequence(QObject *parent) : QObject(parent) {}

std::string EscapeSequence::encode(std::string text)
{
    text.resize(std::strlen(text.c_str()));
    // Two bytes per character plus three: 5 characters get 13.
    std::vector<char> out(text.size() * 2 + 3);
    char *cursor = out.data();
    PutString(text.data(), &cursor);
    return std::string(out.data(), size_t(cursor - out.data()));
}
