// The UPS library's reading of replies: a model with every function set of
// the definition table reads each value from a gate that answers every
// command with the input's lines in turn.

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CGenModelBuilder.h"
#include "CUPSModel.h"
#include "FSDefTable.h"
#include "ICallbackFSDEF.h"
#include "UPSConnectionException.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace kups;

namespace {

class ReplyGate : public ICacheGate
{
public:
    explicit ReplyGate(std::vector<std::string> replies) : replies(std::move(replies)) {}

    void setUPSConnection(IUPSConnection *) override {}
    void setCache(const char *, const char *, _CACHE_TYPE) override {}
    bool getCache(const char *, std::string &reply) override { return next(reply); }
    bool writeCache(const char *, std::string &reply, bool) override { return next(reply); }
    void UpdateCmds(const char *, std::string &, unsigned int) override {}
    bool sendCommand(const char *, std::string &reply) override { return next(reply); }
    void ResetCache() override {}
    void StartEngine() override {}
    void StopEngine() override {}
    unsigned int GetStatusUpdateTime() const override { return 0; }
    void EnablePolling(bool) override {}

private:
    // An empty line stands for a command the UPS did not answer.
    bool next(std::string &reply)
    {
        if (replies.empty())
            return false;
        reply = replies[index++ % replies.size()];
        return !reply.empty();
    }

    std::vector<std::string> replies;
    size_t index = 0;
};

struct KeyList : ICallbackFSDEF
{
    std::vector<std::string> keys;
    void callbackFSDEF(_FS_DEF *row) override { keys.emplace_back(row->key); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<std::string> keys = [] {
        KeyList list;
        CFSDefine::enumFSDEF(&list);
        return list.keys;
    }();
    std::vector<std::string> replies;
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (size_t at = 0; at <= text.size() && replies.size() < 64;) {
        const size_t end = std::min(text.find('\n', at), text.size());
        replies.push_back(text.substr(at, end - at));
        at = end + 1;
    }

    // The builder only holds the definition rows; the model asks the gate.
    static CGenModelBuilder *const builder = [] {
        auto *made = new CGenModelBuilder;
        CFSDefine::enumFSDEF(made);
        return made;
    }();
    CUPSModel model;
    model.setCacheGate(new ReplyGate(replies));
    for (const std::string &key : keys)
        model.UpdateFS(key.c_str(), builder->createFS(&model, key.c_str()));
    for (const std::string &key : keys) {
        CFunctionSet *fs = model.GetFS(key.c_str());
        if (!fs)
            continue;
        try {
            fs->ReadUPS();
        } catch (const UPSConnectionException &) {
            // The library's way of reporting a reply it cannot read.
        }
        UPS_ATTRIBUTE attribute{};
        fs->GetAttribute(&attribute);
        fs->IsValid(fs->GetValueString().c_str());
    }
    return 0;
}
