#include "ScriptedResponder.h"

#include "TestEnvironment.h"

#include <QTest>

ScriptedResponder::ScriptedResponder()
{
    SetMsgBoxHandler([this](const MsgBoxCall &call) {
        m_boxes << call;
        if (m_answers.isEmpty()) {
            QTest::qFail(qPrintable("unexpected message box: [" + call.title + "] " + call.text),
                         __FILE__, __LINE__);
            return int(Vb::Cancel);
        }
        return m_answers.dequeue();
    });
    SetInputBoxHandler([this](const InputBoxCall &call) {
        m_inputCalls << call;
        if (m_inputs.isEmpty()) {
            QTest::qFail(qPrintable("unexpected input box: " + call.prompt), __FILE__, __LINE__);
            return QString();
        }
        return m_inputs.dequeue();
    });
}

ScriptedResponder::~ScriptedResponder() { TestEnvironment::ResetSeams(); }
