#include "controls/widgets/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::function<void(int)> &handler()
{
    static std::function<void(int)> current;
    return current;
}

} // namespace

void ProcessExit::now(int code)
{
    // A copy, so a handler that replaces itself still runs to its end.
    if (const std::function<void(int)> current = handler())
        current(code);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void ProcessExit::setHandler(std::function<void(int)> newHandler)
{
    handler() = std::move(newHandler);
}

void ProcessExit::resetHandler()
{
    handler() = nullptr;
}
