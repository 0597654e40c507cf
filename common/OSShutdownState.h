#pragma once

// The OS power operations the agent and the tray bridge daemon call. Only
// execShutdown does anything on this platform; the others give the fixed
// answers their callers expect.
class OSShutdownState
{
public:
    bool isOSHibernationEnable() { return false; }
    int getWinOSPowerState() { return 0; }
    bool getProcessToken() { return true; }
    bool setShutdownAuth() { return true; }
    // Runs the system shutdown and waits for it; true only when the shutdown
    // command exited with status 0. The argument is not used.
    bool execShutdown(bool force);
    bool execShutdownExit() { return true; }
    // The last execShutdown's exit status; -1 when the command did not end
    // by exiting (a signal) or could not be started.
    int exitStatus() const { return m_exitStatus; }

private:
    int m_exitStatus = 0;
};
