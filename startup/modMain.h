#pragma once

class QApplication;

// The program's start-up sequence; returns the exit code of the run.
int Main(QApplication &app);
