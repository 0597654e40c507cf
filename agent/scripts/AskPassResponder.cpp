#include "AskPassResponder.h"

#include <openssl/crypto.h>

#include <cstdint>
#include <cstring>

namespace {
constexpr unsigned int kPasswordRequestId = 0;
constexpr unsigned int kPasswordReplyId = 0;
// Only the owner, the agent, and the helper it starts through ssh (same user)
// may touch the pair.
constexpr mode_t kPipeMode = 0600;
} // namespace

AskPassResponder::AskPassResponder() = default;

AskPassResponder::~AskPassResponder()
{
    Term();
}

bool AskPassResponder::Init(const std::string &requestPath, const std::string &replyPath,
                            const std::string &newPassword)
{
    Term();
    // Set before the reader thread starts and not changed while it runs.
    password = newPassword;
    if (!fifo.Init(requestPath, replyPath, true, kPipeMode) || !fifo.Start(this)) {
        Term();
        return false;
    }
    return true;
}

void AskPassResponder::Term()
{
    // Term joins the reader thread before the password goes.
    fifo.Term();
    forgetPassword();
}

void AskPassResponder::forgetPassword()
{
    if (!password.empty())
        OPENSSL_cleanse(&password[0], password.size());
    password.clear();
}

std::vector<char> AskPassResponder::passwordPayload(const std::string &secret)
{
    const uint32_t length = uint32_t(secret.size());
    const uint32_t total = length + 9;
    std::vector<char> payload(total, '\0');
    std::memcpy(payload.data(), &total, sizeof(total));
    std::memcpy(payload.data() + 4, &length, sizeof(length));
    std::memcpy(payload.data() + 8, secret.data(), length);
    return payload;
}

void AskPassResponder::PipeConnected() {}

void AskPassResponder::PipeClosed() {}

void AskPassResponder::RecvCustom(unsigned int id, unsigned int)
{
    if (id != kPasswordRequestId)
        return;
    std::vector<char> payload = passwordPayload(password);
    fifo.WriteData(kPasswordReplyId, payload.data(), unsigned(payload.size()));
    OPENSSL_cleanse(payload.data(), payload.size());
}

void AskPassResponder::RecvData(unsigned int, const std::vector<char> &) {}
