#include "OtherProcessHold.h"

#include <QDeadlineTimer>

namespace {
QByteArray KindWord(OtherProcessHold::Kind kind)
{
    switch (kind) {
    case OtherProcessHold::Exclusive: return "exclusive";
    case OtherProcessHold::Immediate: return "immediate";
    case OtherProcessHold::Read: break;
    }
    return "read";
}
}

OtherProcessHold::OtherProcessHold(const QString &path)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(MURVEX_HOLDER), {path});
    m_process.waitForStarted(30000);
}

OtherProcessHold::~OtherProcessHold()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

bool OtherProcessHold::hold(Kind kind)
{
    m_held = command(KindWord(kind), "held");
    return m_held;
}

void OtherProcessHold::holdAfter(int ms, Kind kind)
{
    command("after " + QByteArray::number(ms) + ' ' + KindWord(kind), "waiting");
}

bool OtherProcessHold::waitHeld()
{
    m_held = awaitAnswer("held");
    return m_held;
}

void OtherProcessHold::release()
{
    if (m_held)
        command("release", "released");
    m_held = false;
}

bool OtherProcessHold::command(const QByteArray &line, const QByteArray &answer)
{
    if (m_process.state() != QProcess::Running)
        return false;
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(30000);
    return awaitAnswer(answer);
}

bool OtherProcessHold::awaitAnswer(const QByteArray &answer)
{
    const QDeadlineTimer deadline(60000);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired())
            return false;
        m_process.waitForReadyRead(50);
    }
    return m_process.readLine().trimmed() == answer;
}
