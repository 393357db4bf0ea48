#pragma once

// The process's peak resident memory so far, in MB. It is a high-water mark of the whole
// process: a benchmark that reports it runs alone (--benchmark_filter=...), after the logbook
// it reads has been made by an earlier run.
double PeakMegabytes();
