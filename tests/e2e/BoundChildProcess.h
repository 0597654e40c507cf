#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// A program a test starts that ends with the test: should the test process
// end without stopping it (a check that aborts, a crash, Qt Test's watchdog),
// the kernel kills it, so that it holds neither ctest's output pipe nor the
// test's data root until ctest's time-out.
class BoundChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};
