#pragma once
#include "OtherProgramsLock.h"

#include "platform/db/DbEngine.h"

#include <QString>

#include <memory>

// Another program that takes the logbook in the moment after a window (the main window, or
// one that reads its lists through WindowLists) looked at it and found it free, before the
// window reads its lists: the next look passes, and the hold begins right after it. Only
// that one look: every later look sees the hold. It lasts until release() or until the
// object goes.
class HoldAfterTheLook {
public:
    explicit HoldAfterTheLook(const QString &path)
    {
        DBEngine::SetAfterLookCall([this, path] {
            if (!m_lock && !m_released)
                m_lock = std::make_unique<OtherProgramsLock>(path);
        });
    }
    ~HoldAfterTheLook() { DBEngine::SetAfterLookCall(nullptr); }
    HoldAfterTheLook(const HoldAfterTheLook &) = delete;
    HoldAfterTheLook &operator=(const HoldAfterTheLook &) = delete;

    // Whether the hold began, and holds now.
    bool held() const { return m_lock && m_lock->held(); }
    void release()
    {
        m_released = true;
        m_lock.reset();
    }

private:
    std::unique_ptr<OtherProgramsLock> m_lock;
    bool m_released = false;
};
