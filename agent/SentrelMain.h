#pragma once

// The agent's entry: runs the agent, or with "--stop" asks the running agent
// to stop and returns -1.
int sentrelMain(int &argc, char **argv);
