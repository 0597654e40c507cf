/*
 * Reads a peer's user id from its socket with SO_PEERCRED and compares ids with root and the
 * effective user.
 */
#include "PeerCredentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

bool peerUserId(qintptr socketDescriptor, uint *uid)
{
    if (socketDescriptor < 0)
        return false;
    struct ucred credentials = {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return false;
    // A null uid only asks whether credentials are available.
    if (uid)
        *uid = credentials.uid;
    return true;
}

bool isTrustedPeerUid(uint uid)
{
    return uid == 0 || uid == uint(::geteuid());
}
