/*
 * Sets the kind bits of a command id and returns negative ids unchanged.
 */
#include "ACPProtocolUtil.h"

qint32 ACPProtocolUtil::convToReqCommand(qint32 id)
{
    return convToTargetCommand(id, KIND_REQUEST);
}

qint32 ACPProtocolUtil::convToRespCommand(qint32 id)
{
    return convToTargetCommand(id, KIND_RESPONSE);
}

qint32 ACPProtocolUtil::convToSTOPCommand(qint32 id)
{
    return convToTargetCommand(id, KIND_STOP);
}

qint32 ACPProtocolUtil::convToErrorCommand(qint32 id)
{
    // KIND_ERROR has all four bits set, so nothing needs clearing first.
    return id < 0 ? id : (id | KIND_MASK);
}

qint32 ACPProtocolUtil::convToTargetCommand(qint32 id, unsigned int kind)
{
    if (id < 0)
        return id;
    // For example, 0x00010203 with KIND_STOP becomes 0x000D0203.
    return (id & ~KIND_MASK) | qint32((kind & 0xFu) << 16);
}
