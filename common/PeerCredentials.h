#pragma once

#include <QtGlobal>

// The user id of the process at the other end of a connected local socket,
// as the kernel recorded it when the peer connected.
bool peerUserId(qintptr socketDescriptor, uint *uid);

// Local peers that may talk to this process: root or our own effective user.
bool isTrustedPeerUid(uint uid);
