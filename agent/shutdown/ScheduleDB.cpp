/*
 * Owns the schedules in a vector and finds them by id with a linear search. Set gives a schedule a
 * new id while Put keeps the one it has; both append, so the successor of a replaced schedule
 * moves to the end of the order. A pointer from Get belongs to the store and ends with the
 * schedule's removal. The searches for a run go over each stored schedule and return the id 0 when
 * none fits.
 */
#include "ScheduleDB.h"

#include <algorithm>

long long ScheduleDB::Set(Schedule *schedule)
{
    // The store owns the object from here on. The older version is looked for under the id the
    // schedule arrived with, so this must come before SetNewID.
    std::unique_ptr<Schedule> owned(schedule);
    size_t position = 0;
    if (Find(schedule->GetID(), position))
        schedules.erase(schedules.begin() + static_cast<long>(position));
    schedule->SetNewID();
    schedules.push_back(std::move(owned));
    return schedule->GetID();
}

void ScheduleDB::Put(std::unique_ptr<Schedule> schedule, long long replacedId)
{
    size_t position = 0;
    if (Find(replacedId, position))
        schedules.erase(schedules.begin() + static_cast<long>(position));
    schedules.push_back(std::move(schedule));
}

int ScheduleDB::Delete(long long id)
{
    size_t position = 0;
    if (!Find(id, position))
        return -1;
    schedules.erase(schedules.begin() + static_cast<long>(position));
    return 0;
}

int ScheduleDB::Get(long long id, Schedule *&out) const
{
    size_t position = 0;
    if (!Find(id, position))
        return -1;
    out = schedules[position].get();
    return 0;
}

bool ScheduleDB::Find(long long id, size_t &position) const
{
    for (size_t i = 0; i < schedules.size(); ++i) {
        if (schedules[i]->MatchID(id)) {
            position = i;
            return true;
        }
    }
    return false;
}

bool ScheduleDB::IsExistent(long long id) const
{
    size_t position = 0;
    return Find(id, position);
}

int ScheduleDB::SetShutwarn(int seconds)
{
    if (seconds < 0 || seconds > 600)
        return -1;
    shutwarn = seconds;
    return 0;
}

std::string ScheduleDB::ToString() const
{
    std::string text;
    for (const auto &s : schedules)
        text += "{" + s->ToString() + "}";
    return text;
}

std::string ScheduleDB::ToStringWith(const std::vector<Change> &changes) const
{
    std::vector<const Schedule *> list;
    for (const auto &s : schedules)
        list.push_back(s.get());
    // With 1, 2 and 3 stored, the change (2, schedule 4) gives 1, 3, 4; a null second only
    // removes. A later change may also leave out a schedule that an earlier one added.
    for (const Change &change : changes) {
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&change](const Schedule *s) { return s->MatchID(change.first); }),
            list.end());
        if (change.second)
            list.push_back(change.second);
    }
    std::string text;
    for (const Schedule *s : list)
        text += "{" + s->ToString() + "}";
    return text;
}

long long ScheduleDB::FindMatchedID(const Datetime &at, long long excluded) const
{
    long long shutdown = 0;
    long long selfTest = 0;
    for (const auto &s : schedules) {
        if (s->GetID() == excluded || !s->Find(at))
            continue;
        // When both kinds run at this minute the shutdown is named, and of two of one kind the
        // later in the store.
        if (s->GetItem() == 0)
            shutdown = s->GetID();
        else if (s->GetItem() == 1)
            selfTest = s->GetID();
    }
    return shutdown != 0 ? shutdown : selfTest;
}

long long ScheduleDB::FindNextShutdown(const Datetime &from, Action &out) const
{
    long long best = 0;
    Action bestRun;
    for (auto it = schedules.rbegin(); it != schedules.rend(); ++it) {
        const Schedule &s = **it;
        Action run;
        if (s.GetItem() != 0 || !s.Next(from, run))
            continue;
        // The walk goes backwards and the test is strict, so of equal starts the schedule added
        // last wins.
        if (best == 0 || run.start < bestRun.start) {
            best = s.GetID();
            bestRun = run;
        }
    }
    if (best != 0)
        out = bestRun;
    return best;
}

std::string ScheduleDB::GetConflictedString(const Datetime &from, const Datetime &to) const
{
    std::string text;
    for (const auto &s : schedules) {
        ActionList runs;
        s->GetConflictedList(from, to, runs);
        text += s->ActionListToString(runs);
    }
    return text;
}

bool ScheduleDB::IsConflicted(const Schedule &schedule) const
{
    for (const auto &s : schedules) {
        if (s->IsConflicted(schedule))
            return true;
    }
    return false;
}
