#pragma once

#include <functional>

// What a test's handler throws in place of ending the process.
struct ProcessEnded
{
    int code;
};

// Ends the process at once, skipping destructors and the normal shutdown.
class ProcessExit
{
public:
    ProcessExit() = delete;

    // Flushes stdout and stderr, then std::_Exit(code); a set handler runs first
    // and is expected not to return.
    [[noreturn]] static void now(int code = 0);

    static void setHandler(std::function<void(int)> handler);
    static void resetHandler();
};
