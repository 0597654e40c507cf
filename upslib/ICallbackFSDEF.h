#pragma once

namespace kups {

struct _FS_DEF;

// Receives the rows of the definition table in key order.
class ICallbackFSDEF
{
public:
    virtual ~ICallbackFSDEF() = default;
    virtual void callbackFSDEF(_FS_DEF *row) = 0;
};

} // namespace kups
