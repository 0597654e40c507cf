// Test stand-in for the askpass helper that ssh starts: asks the agent's
// responder for the password over the askpass pipes and prints it without a
// line end; prints nothing when the pipes are missing or no answer comes.

#include "BrokenPipeSignal.h"
#include "LocalIpcNames.h"
#include "NamedFifo.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {
class Answer : public Fifo::FifoEventObserver
{
public:
    void PipeConnected() override {}
    void PipeClosed() override {}
    void RecvCustom(unsigned int, unsigned int) override {}
    void RecvData(unsigned int id, const std::vector<char> &data) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        uint32_t length = 0;
        if (id == 0 && data.size() >= 8) {
            std::memcpy(&length, data.data() + 4, 4);
            if (8 + length <= data.size())
                password.assign(data.data() + 8, length);
        }
        done = true;
        changed.notify_all();
    }
    std::string wait()
    {
        std::unique_lock<std::mutex> guard(mutex);
        changed.wait_for(guard, std::chrono::seconds(5), [this] { return done; });
        return password;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::string password;
};
} // namespace

int main()
{
    ignoreBrokenPipeSignal();
    Fifo::NamedFifo fifo;
    Answer answer;
    std::string password;
    if (fifo.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(), false) &&
        fifo.Start(&answer) && fifo.Write(0, 0))
        password = answer.wait();
    fifo.Term();
    std::fwrite(password.data(), 1, password.size(), stdout);
    return 0;
}
