// The askpass helper: ssh runs it to get the password of a shutdown script.
// It asks the agent over the askpass pipes, waits at most 5 s and writes the
// answer to standard output without a line end. It exits 0 and writes
// nothing else, unless its command line is not one ssh gives. ssh hands it a
// prompt that names the remote user; that goes from the command line at
// once, where every local user could read it.

#include "BrokenPipeSignal.h"
#include "CommandLineCheck.h"
#include "LocalIpcNames.h"
#include "MsgReceiver.h"
#include "NamedFifo.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    // ssh passes the prompt as the one argument, and a prompt may begin with
    // anything: only a second argument, or "--help", is not an askpass call.
    CommandLineSyntax syntax;
    syntax.program = "Passwick";
    syntax.usage = "usage: Passwick [PROMPT] | --help";
    syntax.maxArguments = 1;
    syntax.argumentsMayLookLikeOptions = true;
    const int status = checkCommandLine(syntax, argc, argv);
    if (status >= 0)
        return status;

    for (int i = 1; i < argc; ++i)
        std::memset(argv[i], 0, std::strlen(argv[i]));
    // The agent may remove the pipes at any time; a write must fail, not kill.
    ignoreBrokenPipeSignal();
    std::string result;
    {
        MsgReceiver receiver;
        Fifo::NamedFifo fifo;
        if (fifo.Init(SVIN_FILE_PATH().toStdString(), SVOUT_FILE_PATH().toStdString(), false)) {
            std::future<std::string> answer = receiver.GetFuture();
            fifo.Start(&receiver);
            fifo.Write(0, 0);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            if (answer.wait_until(deadline) == std::future_status::ready)
                result = answer.get();
        }
        fifo.Term();
    }
    std::fwrite(result.data(), 1, result.size(), stdout);
    std::fflush(stdout);
    return 0;
}
