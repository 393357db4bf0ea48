#pragma once
#include "output/clsOutput.h"
#include "platform/files/InstanceLock.h"

// What only tests look at or do: inner state of program objects, and releasing held locks.

// Releases the instance lock this process holds (the process end releases it in a real run).
inline void ReleaseInstanceLock() { SetInstanceLockPath(InstanceLockPath()); }

// The output object's line being assembled, the longest line written, the preview page size
// and the surface the pages are drawn on (printer and preview).
struct clsOutputProbe {
    // A file's line is kept in UTF-8 as it is written, a page's as text.
    static QString LineBuffer(const clsOutput &out)
    {
        return out.isFile() ? QString::fromUtf8(out.m_lineBytes) : out.m_lineBuffer;
    }
    static int LongestLine(const clsOutput &out) { return out.m_longestLine; }
    static int PageWidth(const clsOutput &out) { return out.m_pageWidth; }
    static int PageHeight(const clsOutput &out) { return out.m_pageHeight; }
    static PageSurface *Surface(const clsOutput &out) { return out.m_surface.get(); }
};
