/*
 * Keeps the process-wide HID backend behind a mutex and creates the hidapi one on demand.
 */
#include "HidBackend.h"

#include "HidapiBackend.h"

#include <mutex>

namespace vyxdev {

namespace {
std::mutex s_lock;
std::shared_ptr<HidBackend> s_backend;
} // namespace

std::shared_ptr<HidBackend> HidBackend::current()
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_backend)
        s_backend = std::make_shared<HidapiBackend>();
    // The caller shares ownership, so a backend replaced through setCurrent lives on until its
    // last user lets go.
    return s_backend;
}

void HidBackend::setCurrent(std::shared_ptr<HidBackend> backend)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_backend = std::move(backend);
}

} // namespace vyxdev
