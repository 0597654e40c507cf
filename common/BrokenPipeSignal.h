#pragma once

// Makes a write to a pipe or socket whose reader has gone fail with EPIPE
// instead of ending the process. Every program that uses the named pipes
// calls it at start.
bool ignoreBrokenPipeSignal();
