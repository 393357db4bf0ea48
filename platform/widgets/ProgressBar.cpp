#include "platform/widgets/ProgressBar.h"

#include <QProgressBar>
#include <algorithm>
#include <limits>

namespace {
QPointer<QProgressBar> g_lentBar;
}

QProgressBar *ProgressBar() { return g_lentBar; }

void LendProgressBar(QProgressBar *bar) { g_lentBar = bar; }

namespace {
int BarValue(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}
}

ProgressBarRun::ProgressBarRun() : m_bar(ProgressBar()) {}

ProgressBarRun::~ProgressBarRun() { Hide(); }

void ProgressBarRun::Start(qint64 maximum)
{
    if (!m_bar)
        return;
    m_bar->setRange(0, BarValue(maximum));
    m_bar->setValue(0);
    m_maximum = maximum;
    m_stride = std::max<qint64>(1, maximum / 1000);
    m_nextShown = 0;
    m_bar->show();
    m_shown = true;
}

void ProgressBarRun::Step(qint64 value)
{
    if (!m_bar || !m_shown || (value < m_nextShown && value < m_maximum))
        return;
    m_bar->setValue(BarValue(value));
    m_nextShown = value + m_stride;
}

void ProgressBarRun::Hide()
{
    if (m_bar && m_shown)
        m_bar->hide();
    m_shown = false;
}
