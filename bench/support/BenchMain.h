#pragma once
// The common main of a benchmark program: an offscreen application, a settings file of its
// own in a temporary folder, then every benchmark the command line selects.
int RunBenchmarksOffscreen(int argc, char **argv);
