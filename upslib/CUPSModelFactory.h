#pragma once

#include "ICallbackFSDEF.h"

#include <mutex>

namespace kups {

class CModelBuilder;
class CUPSModel;
class IUPSConnection;

// Asks the UPS for its model name and builds the model with its function sets.
class CUPSModelFactory : public ICallbackFSDEF
{
public:
    // The new model (owned by the caller); connection failures while the function
    // sets are made pass to the caller and no model is returned.
    CUPSModel *createUPSModel(IUPSConnection *connection);
    void callbackFSDEF(_FS_DEF *row) override;

    static CUPSModelFactory thisInstance;

private:
    std::mutex m_lock; // one model at a time: the current builder and model are shared
    CModelBuilder *m_builder = nullptr;
    CUPSModel *m_model = nullptr;
};

} // namespace kups
