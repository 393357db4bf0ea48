#pragma once

// Ends the program at once: the settings store writes what it holds, then the process ends
// without running any window's close handler.
[[noreturn]] void EndProgramNow(int exitCode = 0);

// Seam: while intercepted, EndProgramNow flushes the settings and throws ProgramEnded instead
// of ending the process, so a test unwinds to its own frame and checks what happened.
struct ProgramEnded {
    int exitCode;
};
void SetEndProgramIntercepted(bool intercepted);
