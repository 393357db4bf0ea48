#include "platform/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
MsgBoxHandler g_msgBoxHandler;
InputBoxHandler g_inputBoxHandler;

QString titleOrAppName(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}
}

void SetMsgBoxHandler(MsgBoxHandler handler) { g_msgBoxHandler = std::move(handler); }
void SetInputBoxHandler(InputBoxHandler handler) { g_inputBoxHandler = std::move(handler); }

int MsgBox(const QString &text, int style, const QString &title)
{
    const MsgBoxCall call{text, titleOrAppName(title), style};
    if (g_msgBoxHandler)
        return g_msgBoxHandler(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(text);
    switch (call.icon()) {
    case Vb::Critical: box.setIcon(QMessageBox::Critical); break;
    case Vb::Question: box.setIcon(QMessageBox::Question); break;
    case Vb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Vb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct ButtonDef { QString caption; QMessageBox::ButtonRole role; int answer; };
    QList<ButtonDef> defs;
    switch (call.buttons()) {
    case Vb::OKCancel: defs = {{"OK", QMessageBox::AcceptRole, Vb::OK}, {"Abbrechen", QMessageBox::RejectRole, Vb::Cancel}}; break;
    case Vb::AbortRetryIgnore: defs = {{"&Abbrechen", QMessageBox::RejectRole, Vb::Abort}, {"&Wiederholen", QMessageBox::AcceptRole, Vb::Retry}, {"&Ignorieren", QMessageBox::AcceptRole, Vb::Ignore}}; break;
    case Vb::YesNoCancel: defs = {{"&Ja", QMessageBox::YesRole, Vb::Yes}, {"&Nein", QMessageBox::NoRole, Vb::No}, {"Abbrechen", QMessageBox::RejectRole, Vb::Cancel}}; break;
    case Vb::YesNo: defs = {{"&Ja", QMessageBox::YesRole, Vb::Yes}, {"&Nein", QMessageBox::NoRole, Vb::No}}; break;
    case Vb::RetryCancel: defs = {{"&Wiederholen", QMessageBox::AcceptRole, Vb::Retry}, {"Abbrechen", QMessageBox::RejectRole, Vb::Cancel}}; break;
    default: defs = {{"OK", QMessageBox::AcceptRole, Vb::OK}}; break;
    }
    QList<QPushButton *> buttons;
    for (const auto &d : defs)
        buttons << box.addButton(d.caption, d.role);
    const int defaultIndex = (style & Vb::DefaultButton3) ? 2 : (style & Vb::DefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex]);
    // Escape answers like the window's close box: Cancel where there is one, else the last.
    box.setEscapeButton(buttons.last());
    box.exec();
    const int clicked = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return clicked >= 0 ? defs[clicked].answer : defs.last().answer;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const InputBoxCall call{prompt, titleOrAppName(title), defaultText};
    if (g_inputBoxHandler)
        return g_inputBoxHandler(call);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), call.title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}
