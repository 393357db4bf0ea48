#include "platform/desktop/EndProgram.h"

#include "platform/files/SettingsStore.h"

#include <cstdlib>

namespace {
bool g_intercepted = false;
}

void EndProgramNow(int exitCode)
{
    FlushSettings();
    if (g_intercepted)
        throw ProgramEnded{exitCode};
    std::exit(exitCode);
}

void SetEndProgramIntercepted(bool intercepted) { g_intercepted = intercepted; }
