#pragma once

#include "CFSBuilderBase.h"
#include "ICacheGate.h"
#include "ICallbackFSDEF.h"

#include <map>
#include <memory>
#include <string>

namespace kups {

class CFunctionSet;
class CUPSModel;

// Base of the model builders: the function-set builders by key and the preset
// answers of the response cache.
class CModelBuilder : public ICallbackFSDEF
{
public:
    ~CModelBuilder() override;

    void callbackFSDEF(_FS_DEF *) override {}
    virtual bool IsSupportedModel(const char *) { return true; }
    virtual CUPSModel *createUPSModel(const char *name);
    // The key's function set from its registered builder; without one, a plain set
    // that can be neither read nor written.
    virtual CFunctionSet *createFS(CUPSModel *model, const char *key);
    virtual void addModelCache(const char *) {}

    // "command;reply|command;reply": kind 1 goes to the initial presets, any other
    // kind to the fixed ones.
    void AddPreCache(const char *text, _CACHE_TYPE type);
    // Initial presets first, then fixed ones, so a command in both ends up fixed.
    void SetPreCache(ICacheGate *gate);
    void RemoveAllFSBuilders();

    const std::map<std::string, std::string> &fixedPreCache() const { return m_fixedPreCache; }
    const std::map<std::string, std::string> &initialPreCache() const { return m_initialPreCache; }

protected:
    std::map<std::string, std::unique_ptr<CFSBuilderBase>> m_builders;
    std::map<std::string, std::string> m_fixedPreCache;
    std::map<std::string, std::string> m_initialPreCache;
};

} // namespace kups
