#include "SaveRollback.h"

#include "IniFileWriter.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

SaveRollback::SaveRollback(std::string what) : m_state(std::make_shared<State>())
{
    m_state->what = std::move(what);
}

SaveRollback::SaveRollback(const SaveRollback &other) : SaveRollback(other.m_state->what) {}

SaveRollback &SaveRollback::operator=(const SaveRollback &other)
{
    // The callbacks armed here refer to the object that armed them.
    if (this != &other)
        m_state = std::make_shared<State>(State{other.m_state->what, 0, {}});
    return *this;
}

SaveRollback::~SaveRollback() = default;

SaveRollback::Mark SaveRollback::begin() const
{
    const IniFileWriter *writer = IniFileWriter::installed();
    return writer ? writer->lastQueued() : 0;
}

void SaveRollback::arm(Mark begun, Restore restore, InForce inForce, Undo undo)
{
    IniFileWriter *writer = IniFileWriter::installed();
    if (!writer || writer->lastQueued() <= begun)
        return;
    Change change;
    change.id = ++m_state->lastId;
    change.restore = std::move(restore);
    change.inForce = std::move(inForce);
    if (undo)
        change.undos.push_back(std::move(undo));
    m_state->changes.push_back(std::move(change));
    const std::weak_ptr<State> weak = m_state;
    const std::uint64_t id = m_state->lastId;
    writer->whenDone(begun, writer->lastQueued(), [weak, id](bool ok) {
        if (const std::shared_ptr<State> state = weak.lock())
            ended(state, id, ok);
    });
}

void SaveRollback::ended(const std::shared_ptr<State> &state, std::uint64_t id, bool ok)
{
    const auto found = std::find_if(state->changes.begin(), state->changes.end(),
                                    [id](const Change &change) { return change.id == id; });
    if (found == state->changes.end())
        return;
    found->ended = true;
    found->failed = !ok;
    settle(*state);
}

// Changes are judged in the order they were made, whatever order their saves
// ended in.
void SaveRollback::settle(State &state)
{
    while (!state.changes.empty() && state.changes.front().ended) {
        Change change = std::move(state.changes.front());
        state.changes.pop_front();
        if (!change.failed)
            continue;
        if (!state.changes.empty()) {
            // The next change's previous values never reached the disk:
            // should it fail too, the values before this one are wanted,
            // and what this one did beyond them is undone with it.
            Change &next = state.changes.front();
            if (!next.ended || next.failed) {
                next.restore = std::move(change.restore);
                next.undos.insert(next.undos.end(), change.undos.begin(), change.undos.end());
            }
            continue;
        }
        if (change.inForce && !change.inForce())
            continue;
        const bool written = change.restore();
        qWarning("%s could not be saved; the previous ones are in force again%s",
                 state.what.c_str(), written ? "" : ", but could not be written back");
        for (const Undo &undo : change.undos)
            undo();
    }
}
