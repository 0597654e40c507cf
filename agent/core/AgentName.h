#pragma once

#include <string>

// The agent's name as events and agent records carry it: the host name cut to
// at most 15 UTF-8 bytes.
constexpr int AGENT_NAME_MAX_BYTES = 15;

// The longest prefix of text that fits in maxBytes without splitting a UTF-8
// character.
std::string convToStrLength(const std::string &text, int maxBytes);

std::string localAgentName();
