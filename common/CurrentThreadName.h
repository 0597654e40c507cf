#pragma once

// Names the calling thread as ps, top -H and /proc/<pid>/task/*/comm show
// it, so that the agent's threads can be told apart. The kernel keeps the
// first 15 characters.
void setCurrentThreadName(const char *name);
