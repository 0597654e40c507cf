#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Puts one group of settings back to the values it had before a change when
// a save the change queued fails later on the settings writer's thread: a
// change takes effect in memory at once, and values the disk refused must not
// stay in force. The changes made through one object write the same files,
// so a later change that reached the disk decides what is in force, and one
// that did not is undone to the values before the earliest change not saved.
// Without an installed writer saves end at once and arming does nothing.
// Used on the thread that installed the writer; a copy starts afresh.
class SaveRollback
{
public:
    using Mark = std::uint64_t;
    // Puts the previous values back in memory and in the files; false when a
    // file could not be written.
    using Restore = std::function<bool()>;
    // Whether the values the change made are still the ones in memory.
    using InForce = std::function<bool()>;
    // Takes back what the change did beyond memory and files (a value it
    // sent to a device), once the previous values are in memory again.
    using Undo = std::function<void()>;

    // `what` names the settings in the log line, e.g. "the UPS settings".
    explicit SaveRollback(std::string what);
    SaveRollback(const SaveRollback &other);
    SaveRollback &operator=(const SaveRollback &other);
    ~SaveRollback();

    // Before the change queues its saves.
    Mark begin() const;
    // Once they are queued: should one of them fail, restore runs on this
    // thread, unless inForce says something else replaced the change's
    // values meanwhile; then undo, and that of every later change the
    // restore takes back too, the latest first.
    void arm(Mark begun, Restore restore, InForce inForce, Undo undo = nullptr);

private:
    struct Change
    {
        std::uint64_t id = 0;
        bool ended = false;
        bool failed = false;
        Restore restore;
        InForce inForce;
        std::vector<Undo> undos;
    };
    struct State
    {
        std::string what;
        std::uint64_t lastId = 0;
        std::deque<Change> changes;
    };

    static void ended(const std::shared_ptr<State> &state, std::uint64_t id, bool ok);
    static void settle(State &state);

    std::shared_ptr<State> m_state;
};
