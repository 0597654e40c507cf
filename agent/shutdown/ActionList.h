#pragma once

#include "Action.h"

#include <vector>

// The runs of a schedule in the order appended, which is ascending by start;
// the searches rely on that order.
class ActionList
{
public:
    void Insert(const Action &action);
    void Insert(int start, int end) { Insert(Action(start, end)); }
    void Clear();
    int GetCount() const { return static_cast<int>(actions.size()); }

    int Find(int m) const;
    int Next(int m) const;
    int GetConflictedList(int from, int to, ActionList &out) const;
    int GetConflictedList(const Action &action, ActionList &out) const
    {
        return GetConflictedList(action.start, action.end, out);
    }
    bool IsConflicted(const ActionList &other) const;

    std::vector<Action> actions;

private:
    bool hasConflict(int from, int to) const;
    int longest = 0; // the longest run, end - start, so a search can start late
};
