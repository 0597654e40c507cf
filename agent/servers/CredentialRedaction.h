#pragma once

#include <string>

// The text as it may be logged: every credential field of the bus texts
// that carry one is written as "" — the password of a login and of an
// account change, the password field of an account record, and the user
// names and passwords of a script setting, a script simulation and a script
// setting reply. Commands inside a console transfer are found and blanked
// too, at any depth of quoting. An argument list that cannot be read is cut
// off whole, so an unreadable text never leaks what it holds. The text may
// carry anything before and after the commands (log prefixes, several
// commands).
std::string redactCredentials(const std::string &text);
