#pragma once
#include <QtGlobal>
#include <functional>

// The computer's memory figures, in bytes (the load in percent). A figure that cannot be
// read counts as 0.
struct MemoryStatus {
    quint64 memoryLoad = 0;
    quint64 totalPhys = 0;
    quint64 availPhys = 0;
    quint64 totalPageFile = 0;
    quint64 availPageFile = 0;
    quint64 totalVirtual = 0;
    quint64 availVirtual = 0;
};

// Physical memory from sysinfo(2) and /proc/meminfo ("MemAvailable", else free plus buffer
// memory), the swap space as the page file, and the address space of this process: its
// RLIMIT_AS when one is set, else the user space of the platform, less its "VmSize".
MemoryStatus ReadMemoryStatus();

// Seam: tests hand in fixed figures (nullptr restores the real reading).
using MemoryStatusProvider = std::function<MemoryStatus()>;
void SetMemoryStatusProvider(MemoryStatusProvider provider);
