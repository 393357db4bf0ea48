#include "platform/desktop/MemoryStatus.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace {

MemoryStatusProvider &provider()
{
    static MemoryStatusProvider installed;
    return installed;
}

// A "Name:   1234 kB" line of a /proc file, in bytes; nullopt when it is not there.
std::optional<quint64> ProcFigure(const QString &file, const QString &name)
{
    QFile proc(file);
    if (!proc.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QString text = QString::fromLatin1(proc.readAll());
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(name),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toULongLong() * 1024;
}

// The user part of the address space when the process has no limit of its own.
constexpr quint64 kUserAddressSpace =
#if defined(__x86_64__) || defined(__aarch64__)
    quint64(1) << 47;
#else
    quint64(1) << 32;
#endif

MemoryStatus ReadFromSystem()
{
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const quint64 unit = info.mem_unit ? info.mem_unit : 1;
        status.totalPhys = quint64(info.totalram) * unit;
        status.availPhys = (quint64(info.freeram) + quint64(info.bufferram)) * unit;
        status.totalPageFile = quint64(info.totalswap) * unit;
        status.availPageFile = quint64(info.freeswap) * unit;
    }
    if (const auto available = ProcFigure(QStringLiteral("/proc/meminfo"),
                                          QStringLiteral("MemAvailable")))
        status.availPhys = *available;
    status.availPhys = std::min(status.availPhys, status.totalPhys);
    if (status.totalPhys > 0) {
        const quint64 used = status.totalPhys - status.availPhys;
        status.memoryLoad = (used * 100 + status.totalPhys / 2) / status.totalPhys;
    }

    status.totalVirtual = kUserAddressSpace;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        status.totalVirtual = quint64(limit.rlim_cur);
    // Without the size in use the available part is not known either.
    const auto inUse = ProcFigure(QStringLiteral("/proc/self/status"), QStringLiteral("VmSize"));
    if (inUse && status.totalVirtual > *inUse)
        status.availVirtual = status.totalVirtual - *inUse;
    return status;
}

} // namespace

MemoryStatus ReadMemoryStatus()
{
    return provider() ? provider()() : ReadFromSystem();
}

void SetMemoryStatusProvider(MemoryStatusProvider handler) { provider() = std::move(handler); }
