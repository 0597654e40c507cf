#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Holds back what a settings change does beyond its values (the event that
// reports it, the schedule it runs) until the saves the change queued are on
// the disk: a change the disk refused does none of it. Without an installed
// settings writer, or when the change queued nothing (saved at once, or
// nothing to write), the effect runs at once. Used on the thread that
// installed the writer; effects still held back when the object goes are
// dropped, and a copy starts afresh.
class AfterSave
{
public:
    using Mark = std::uint64_t;
    // late: run after the change's command, once its saves ended; an event
    // it writes then carries the change's time.
    using Effect = std::function<void(bool late)>;
    using Refused = std::function<void()>;

    AfterSave();
    AfterSave(const AfterSave &);
    AfterSave &operator=(const AfterSave &);
    ~AfterSave();

    // Before the change queues its saves.
    static Mark begin();
    // Once they are queued: effect runs when all of them are on the disk,
    // refused (when given) when one of them failed.
    void run(Mark begun, Effect effect, Refused refused = nullptr);

private:
    std::shared_ptr<bool> m_alive;
};
