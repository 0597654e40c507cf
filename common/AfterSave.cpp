/*
 * Ties a change's follow-up to its queued saves: begin notes the writer's last queue number, and
 * run compares it with the current one and either acts at once or leaves a callback with the
 * writer. The callback holds only a weak reference to the object's token, so replacing or
 * destroying the token silences it.
 */
#include "AfterSave.h"

#include "IniFileWriter.h"

#include <utility>

AfterSave::AfterSave() : m_alive(std::make_shared<bool>(true)) {}

AfterSave::AfterSave(const AfterSave &) : AfterSave() {}

AfterSave &AfterSave::operator=(const AfterSave &other)
{
    // The effects held back belong to the object that armed them.
    if (this != &other)
        m_alive = std::make_shared<bool>(true);
    return *this;
}

AfterSave::~AfterSave() = default;

AfterSave::Mark AfterSave::begin()
{
    const IniFileWriter *writer = IniFileWriter::installed();
    return writer ? writer->lastQueued() : 0;
}

void AfterSave::run(Mark begun, Effect effect, Refused refused)
{
    IniFileWriter *writer = IniFileWriter::installed();
    // If begin gave 7 and the last number is still 7, nothing was queued.
    if (!writer || writer->lastQueued() <= begun) {
        effect(false);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    writer->whenDone(begun, writer->lastQueued(),
                     [alive, effect = std::move(effect), refused = std::move(refused)](bool ok) {
                         if (alive.expired())
                             return;
                         if (ok)
                             effect(true);
                         else if (refused)
                             refused();
                     });
}
