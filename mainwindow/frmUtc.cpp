#include "mainwindow/frmUtc.h"

#include "mainwindow/frmMain.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/WindowFrame.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

frmUtc::frmUtc(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmUtc");
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed tool window.
    setProperty("BorderStyle", 4);
    setWindowTitle("UTC");
    FormBuilder form(this);
    setFixedSize(Twips(1710), Twips(675));

    QFont font("MS Sans Serif");
    font.setPointSize(12);
    font.setBold(true);
    auto label = [&](const QString &name, int top) {
        auto *lbl = form.add<QLabel>(name, 0, top, 1695, 375);
        lbl->setAlignment(Qt::AlignCenter);
        lbl->setFont(font);
        lbl->setAutoFillBackground(false);
        QPalette palette = lbl->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        lbl->setPalette(palette);
        return lbl;
    };
    lblUtcDatum = label("lblUtcDatum", 0);
    lblUtcZeit = label("lblUtcZeit", 360);

    tmrUtc = new QTimer(this);
    tmrUtc->setObjectName("tmrUtc");
    tmrUtc->setInterval(500);
    connect(tmrUtc, &QTimer::timeout, this, Handler(this, &frmUtc::DisplayTick));

    // First shown just right of the main window, level with its top.
    std::optional<double> left;
    std::optional<double> top;
    if (QWidget *main = parentWidget()) {
        const QRect frame(FramePosition(main), FrameSize(main));
        left = ToTwips(frame.x()) + ToTwips(frame.width()) + 100;
        top = ToTwips(frame.y());
    }
    WindowPositions().LoadWindowPos(this, left, top);
    if (Settings().UtcOnTop())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DisplayTick();
    tmrUtc->start();
}

void frmUtc::DisplayTick()
{
    lblUtcDatum->setText(UtcDate);
    lblUtcZeit->setText(UtcTime);
}

void frmUtc::CloseByProgram()
{
    m_closedByProgram = true;
    close();
}

void frmUtc::closeEvent(QCloseEvent *event)
{
    WindowPositions().SaveWindowPos(this);
    if (!m_closedByProgram) {
        if (frmMain *main = frmMain::Instance())
            main->UtcClosed();
        else
            Settings().setShowUtc(false);
    }
    event->accept();
}
