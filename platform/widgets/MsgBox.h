#pragma once
#include <QString>
#include <functional>

class QWidget;

// Message and input boxes. Every box of the program goes through these two functions, so
// tests can answer them with a scripted responder.
namespace Vb {
enum Style {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
}

struct MsgBoxCall {
    QString text;
    QString title;
    int style = 0;
    int buttons() const { return style & Vb::ButtonsMask; }
    int icon() const { return style & Vb::IconMask; }
};

struct InputBoxCall {
    QString prompt;
    QString title;
    QString defaultText;
};

// Shows a message box; the title defaults to the application name. Returns a Vb::Answer.
int MsgBox(const QString &text, int style = Vb::OKOnly, const QString &title = QString());

// Shows an input box; returns the typed text, or "" when cancelled (as the program expects).
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());

// The window a box stands centred over: the program's active window, else its window shown
// last; nullptr when the program shows none.
QWidget *BoxOwner();
// The width a box needs to show its whole title in the title bar.
int TitleWidth(const QString &title);

// Seams: a handler installed here answers instead of a real box (nullptr restores the boxes).
using MsgBoxHandler = std::function<int(const MsgBoxCall &)>;
using InputBoxHandler = std::function<QString(const InputBoxCall &)>;
void SetMsgBoxHandler(MsgBoxHandler handler);
void SetInputBoxHandler(InputBoxHandler handler);
