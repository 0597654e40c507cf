/*
 * Keeps runs in a vector and answers searches and overlap tests on it. Insert appends without
 * sorting, so callers add runs by ascending start; the scans stop early on that order. Insert and
 * Clear also keep longest in step, which hasConflict needs to know how far back to look.
 */
#include "ActionList.h"

#include <algorithm>

void ActionList::Insert(const Action &action)
{
    actions.push_back(action);
    longest = std::max(longest, action.end - action.start);
}

void ActionList::Clear()
{
    actions.clear();
    longest = 0;
}

int ActionList::Find(int m) const
{
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].start >= m)
            return actions[i].start == m ? static_cast<int>(i) : -1;
    }
    return -1;
}

int ActionList::Next(int m) const
{
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].start > m)
            return static_cast<int>(i);
    }
    return -1;
}

// Adds to whatever out already holds; the count covers this call alone.
int ActionList::GetConflictedList(int from, int to, ActionList &out) const
{
    int count = 0;
    for (const Action &a : actions) {
        if (a.start > to)
            break;
        if (a.end >= from) {
            out.Insert(a);
            ++count;
        }
    }
    return count;
}

bool ActionList::hasConflict(int from, int to) const
{
    // No run starting before from - longest can reach from, so the scan
    // starts there instead of at the first run; lists hold thousands of runs.
    const long long earliest = static_cast<long long>(from) - longest;
    // With longest 30 and from 100 the scan begins at start 70: a run starting at 69 ends by 99.
    auto it = std::lower_bound(actions.begin(), actions.end(), earliest,
                               [](const Action &a, long long v) { return a.start < v; });
    for (; it != actions.end() && it->start <= to; ++it) {
        if (it->end >= from)
            return true;
    }
    return false;
}

bool ActionList::IsConflicted(const ActionList &other) const
{
    for (const Action &a : other.actions) {
        if (hasConflict(a.start, a.end))
            return true;
    }
    return false;
}
