#pragma once

// Results of the console's agent client, returned by the client control and
// passed on by the facade and the request adapter. Every code but success is
// a failed exchange.
enum RETURN_CODE_COMMUNICATION : int
{
    RETURN_COMMU_SUCCESS = 0,
    RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT = 1, // no connection
    RETURN_ERR_COMMU_TIMEOUT = 2,
    RETURN_ERR_COMMU_SEND_FAILED = 3, // also: no transport to send with
    RETURN_ERR_COMMU_INVALID_TARGET = 4,
    RETURN_ERR_INVALID_RESPONSE_PARAM = 5,
    RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED = 6,
    // The agent presented a certificate the console does not trust; the
    // client keeps it for the refusal message.
    RETURN_ERR_UNTRUSTED_CERTIFICATE = 7,
    // Another call on the same adapter had not returned: nothing was sent
    // and the connection is as it was.
    RETURN_ERR_COMMU_BUSY = 8
};

// Results of the local-socket transport, converted by the client control.
enum class RETURN_CODE_LOCAL_COMMUNICATION : int
{
    RETURN_LOCAL_COMMU_SUCCESS = 0,
    RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT = 1,
    RETURN_ERR_LOCAL_COMMU_TIMEOUT = 2, // also: ended by the abort flag
    RETURN_ERR_LOCAL_COMMU_SEND_FAILED = 3,
    RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED = 4,
    // A reply frame that must not be decoded (oversized or corrupt); the
    // connection has been dropped.
    RETURN_ERR_LOCAL_COMMU_INVALID_RESPONSE = 5
};
