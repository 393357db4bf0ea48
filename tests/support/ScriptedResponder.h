#pragma once
#include "platform/widgets/MsgBox.h"

#include <QList>
#include <QQueue>

// Answers message and input boxes from a queue and records every box shown. A box with no
// queued answer fails the running test. Restores the failing handlers when destroyed.
class ScriptedResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder();

    void queue(int answer) { m_answers.enqueue(answer); }
    void queueInput(const QString &text) { m_inputs.enqueue(text); }

    const QList<MsgBoxCall> &boxes() const { return m_boxes; }
    const QList<InputBoxCall> &inputs() const { return m_inputCalls; }
    int pending() const { return int(m_answers.size() + m_inputs.size()); }
    void clear() { m_boxes.clear(); m_inputCalls.clear(); }

private:
    QQueue<int> m_answers;
    QQueue<QString> m_inputs;
    QList<MsgBoxCall> m_boxes;
    QList<InputBoxCall> m_inputCalls;
};
