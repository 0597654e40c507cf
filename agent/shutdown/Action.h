#pragma once

// One run of a schedule: the closed interval of minute numbers it occupies.
class Action
{
public:
    Action() = default;
    Action(int start, int end) : start(start), end(end) {}

    int GetStart() const { return start; }
    int GetEnd() const { return end; }
    bool IsConflicted(const Action &other) const { return IsConflicted(other.start, other.end); }
    bool IsConflicted(int otherStart, int otherEnd) const
    {
        return otherEnd >= start && end >= otherStart;
    }

    int start = 0;
    int end = 0;
};
