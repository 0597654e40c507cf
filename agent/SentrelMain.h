#pragma once

// The agent's entry: runs the agent, or with "--stop" asks the running agent
// to stop and returns -1. Any other option ends it with 2 before it opens
// anything; "--help" and "--version" print and return 0.
int sentrelMain(int &argc, char **argv);
