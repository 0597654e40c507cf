#pragma once

#include <string>

// Reading the frames the bus layers put in front of a message.
namespace BusFrame {

// "(%n)" at the front: the number and the text behind the frame.
bool takeSession(const std::string &text, long long *session, std::string *rest);

// "(%i,%i)" at the front: both names and the text behind the frame.
bool takeAddresses(const std::string &text, std::string *first, std::string *second,
                   std::string *rest);

} // namespace BusFrame
