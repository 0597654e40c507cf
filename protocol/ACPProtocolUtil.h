#pragma once

#include <QtGlobal>

// The command id of the console link seen as a 32-bit signed integer: bits 16
// to 19 hold the message kind, every other bit is carried unchanged. Negative
// ids are never converted.
class ACPProtocolUtil
{
public:
    enum Kind : unsigned int
    {
        KIND_REQUEST = 0x0,
        KIND_RESPONSE = 0x1,
        KIND_STOP = 0xD,
        KIND_ERROR = 0xF
    };

    static constexpr qint32 KIND_MASK = 0x000F0000;

    static qint32 convToReqCommand(qint32 id);
    static qint32 convToRespCommand(qint32 id);
    static qint32 convToSTOPCommand(qint32 id);
    static qint32 convToErrorCommand(qint32 id);
    // Only the low four bits of kind are used.
    static qint32 convToTargetCommand(qint32 id, unsigned int kind);
};
