#pragma once

#include "CModelBuilder.h"

namespace kups {

class CGenericUPSModel;

// Builds a model from the standard definition rows, with a family's rows in place
// of the standard ones where it replaces them.
class CGenModelBuilder : public CModelBuilder
{
public:
    void callbackFSDEF(_FS_DEF *row) override;
    bool IsSupportedModel(const char *name) override { return name && *name; }
    CUPSModel *createUPSModel(const char *name) override;
    void addModelCache(const char *name) override;
    virtual void OverwriteFSDefine(const _FS_DEF *rows);

protected:
    // Registers the builders, adds the presets and hands them to the model.
    CUPSModel *buildModel(CGenericUPSModel *model, const char *name);

    std::map<std::string, const _FS_DEF *> m_overrides;
};

} // namespace kups
