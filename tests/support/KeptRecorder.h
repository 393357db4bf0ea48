#pragma once
#include "platform/pages/RecordingPageSurface.h"

#include <QList>

// A recorder whose records outlive it: a report's output object owns its surface and ends it
// with the report, so what was drawn is copied to `keep` when the surface goes. A4 portrait
// unless told otherwise.
class KeptRecorder : public RecordingPageSurface {
public:
    explicit KeptRecorder(QList<PageRecord> &keep, double width = 11200, double height = 16838)
        : RecordingPageSurface(width, height), m_keep(keep)
    {
    }
    ~KeptRecorder() override { m_keep = records(); }

private:
    QList<PageRecord> &m_keep;
};
