// The UPS library's reading of replies: a model with every function set of
// the definition table reads values from a gate that answers every
// command with the input's lines in turn.

#include "CFSDefine.h"
#include "CFunctionSet.h"
#include "CGenModelBuilder.h"
#include "CUPSModel.h"
#include "FSDefTable.h"
#include "ICallbackFSDEF.h"
#include "UPSConnectionException.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace kups;

namespace {

class ReplyGate : public ICacheGate
{
public:
    void answerWith(std::vector<std::string> lines)
    {
        replies = std::move(lines);
        index = 0;
    }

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

    // The function sets are made once: making them asks the UPS nothing.
    static ReplyGate *gate = nullptr;
    static CUPSModel *const model = [] {
        auto *made = new CUPSModel;
        gate = new ReplyGate;
        made->setCacheGate(gate);
        static CGenModelBuilder *const builder = new CGenModelBuilder; // the sets may use its rows
        CFSDefine::enumFSDEF(builder);
        for (const std::string &key : keys)
            made->UpdateFS(key.c_str(), builder->createFS(made, key.c_str()));
        return made;
    }();
    gate->answerWith(replies);
    // Eight sets from the one the first byte picks: reading all of them is
    // slow under the sanitizer, and every set's turn comes.
    const size_t first = size ? data[0] % keys.size() : 0;
    for (size_t i = 0; i < std::min<size_t>(8, keys.size()); ++i) {
        CFunctionSet *fs = model->GetFS(keys[(first + i) % keys.size()].c_str());
        if (!fs)
            continue;
        try {
            fs->ReadUPS();
        } catch (const UPSConnectionException &) {
            // The library's way of reporting a reply it cannot read.
        }
        UPS_ATTRIBUTE attribute{};
        fs->GetAttribute(&attribute);
    }
    // Nothing of this input outlives it, so the leak check stays quiet.
    gate->answerWith({});
    return 0;
}
