#pragma once

#include <functional>

// Lets the shutdown sequence hear the OS shutdown's result after its bus
// call has returned. While the state machine sends the call it opens a
// Scope with the longest the command may take and what to run with the
// result; the OS controller takes both, starts the command as a watched
// child and returns at once. It runs the completion exactly once, on the
// main thread: 0 when the command exited with status 0, -1 when it failed
// or had not ended within the bound. Outside a scope there is nothing to
// take, and the controller answers the call itself once the command has
// ended.
class OSShutdownCall
{
public:
    using Completion = std::function<void(int rc)>;

    class Scope
    {
    public:
        Scope(int boundMs, Completion completion);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // True once the controller took the completion: the result follows.
        bool taken() const { return m_taken; }

    private:
        friend class OSShutdownCall;
        int m_boundMs;
        Completion m_completion;
        Scope *m_outer = nullptr;
        bool m_taken = false;
    };

    static bool available();
    // The bound of the call being sent; 0 when there is none.
    static int boundMs();
    // The completion of the call being sent; empty when there is none.
    static Completion take();
};
