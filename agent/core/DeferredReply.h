#pragma once

#include <functional>
#include <string>

// Lets a component answer a console request after its bus call has returned.
// While the console server hands a request to the bus it opens a Scope; a
// component whose work would hold the main thread (a child process, a file
// of unbounded size) takes the scope's completion, starts the work and
// returns at once. When the work ends it calls the completion, on the main
// thread, with the reply text the console is to get. Outside a scope (a
// component called by another component, or by a test) there is nothing to
// take, and the component answers the way it always did: synchronously.
class DeferredReply
{
public:
    using Completion = std::function<void(const std::string &reply)>;

    class Scope
    {
    public:
        // owner names whom the request is for (a console's connection), so
        // that the work a component queues for it can go when it has gone.
        explicit Scope(Completion completion, std::string owner = std::string());
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // True once a component took the completion: the reply the bus call
        // returned is not the answer.
        bool taken() const { return m_taken; }

    private:
        friend class DeferredReply;
        Completion m_completion;
        std::string m_owner;
        Scope *m_outer = nullptr;
        bool m_taken = false;
    };

    // True while a request of a console is being dispatched on this thread
    // and nobody has taken its completion yet.
    static bool available();
    // The completion of the request being dispatched; empty when there is
    // none. Whoever takes it must call it exactly once.
    static Completion take();
    // Whom the request being dispatched is for; empty when nobody's.
    static std::string owner();
};
