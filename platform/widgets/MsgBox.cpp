#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
MsgBoxHandler g_msgBoxHandler;
InputBoxHandler g_inputBoxHandler;

QString titleOrAppName(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Room for the box's icon, the frame's buttons and the border beside the title's text.
constexpr int kTitleBarExtra = 160;
}

QWidget *BoxOwner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // No window of the program is active (it is starting, or another program has the
    // focus): the box stands over the program's window shown last.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget *window = *it;
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && !window->isMinimized() && type != Qt::Popup
            && type != Qt::ToolTip && type != Qt::SplashScreen)
            return window;
    }
    return nullptr;
}

int TitleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
}

void SetMsgBoxHandler(MsgBoxHandler handler) { g_msgBoxHandler = std::move(handler); }
void SetInputBoxHandler(InputBoxHandler handler) { g_inputBoxHandler = std::move(handler); }

int MsgBox(const QString &text, int style, const QString &title)
{
    const MsgBoxCall call{text, titleOrAppName(title), style};
    if (g_msgBoxHandler)
        return g_msgBoxHandler(call);

    QMessageBox box(BoxOwner());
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
    // The box is wide enough for its whole title (a message box sizes itself to its text;
    // its layout is final only now).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(call.title), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    const int clicked = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return clicked >= 0 ? defs[clicked].answer : defs.last().answer;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const InputBoxCall call{prompt, titleOrAppName(title), defaultText};
    if (g_inputBoxHandler)
        return g_inputBoxHandler(call);
    QInputDialog box(BoxOwner());
    box.setWindowTitle(call.title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setMinimumWidth(TitleWidth(call.title));
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
