#pragma once

// Makes every window of the program known to the window factory, once, before Main runs.
// Each subsystem registers its own windows; a window not built yet stays unregistered.
void RegisterProgramWindows();
