#include "mainwindow/frmCopyright.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/MainWindowResources.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
QPointer<frmCopyright> &instancePointer()
{
    static QPointer<frmCopyright> instance;
    return instance;
}

// The texts stand in pale yellow on the picture.
const QColor kPaleYellow(255, 255, 192);

QLabel *AddText(FormBuilder &form, const QString &name, int left, int top, int width, int height,
                const QString &text, double pointSize, bool bold,
                Qt::Alignment align = Qt::AlignCenter)
{
    auto *label = form.add<QLabel>(name, left, top, width, height, text);
    QFont font(QStringLiteral("Comic Neue"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kPaleYellow);
    label->setPalette(palette);
    return label;
}
} // namespace

frmCopyright::frmCopyright(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmCopyright");
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(5760), Twips(3585));
    instancePointer() = this;

    FormBuilder form(this);
    imgBackground = form.add<QLabel>("imgBackground", 0, 0, 5745, 3570);
    imgBackground->setScaledContents(true);
    imgBackground->setFrameStyle(QFrame::Box | QFrame::Plain);

    AddText(form, "Label1_0", 120, 120, 5535, 495, QString::fromUtf8("Murvex für Windows"),
            15.75, true);
    // The contact details: where to find them, not who.
    AddText(form, "lblKontakt1", 120, 615, 5535, 345,
            QString::fromUtf8("Logbuch für SWL und Funkamateure"), 12, false);
    lblVersion = AddText(form, "lblVersion", 120, 960, 5535, 375, QString(), 12, false);
    AddText(form, "lblKontakt2", 120, 1335, 5535, 345,
            QString::fromUtf8("Kontakt und Hinweise: siehe Readme.txt"), 12, false);
    struct Row {
        const char *caption;
        const char *file;
        const char *menu;
    };
    const Row rows[] = {
        {"Kontakt :", "Readme.txt", "Adressen und Hinweise"},
        {"Bedingungen :", "Haftung.txt", "Nutzung und Haftung"},
        {"Hilfe :", "Taste F1", "Murvex-Hilfe"},
    };
    int top = 1680;
    int index = 0;
    for (const Row &row : rows) {
        //                 name                                   left  top  width height
        AddText(form, QStringLiteral("lblInfo_%1").arg(index), 240, top, 1215, 255,
                QString::fromUtf8(row.caption), 8, true, Qt::AlignLeft);
        AddText(form, QStringLiteral("lblDatei_%1").arg(index), 1500, top, 1215, 255,
                QString::fromUtf8(row.file), 8, false, Qt::AlignLeft);
        AddText(form, QStringLiteral("lblMenu_%1").arg(index), 2760, top, 2895, 255,
                QString::fromUtf8(row.menu), 8, false, Qt::AlignLeft);
        top += 360;
        ++index;
    }

    btnOk = form.add<QPushButton>("btnOk", 2160, 3120, 1455, 375, "&Ok");
    btnOk->setDefault(true);
    btnOk->hide();
    connect(btnOk, &QPushButton::clicked, this, &QWidget::close);

    tmrClose = new QTimer(this);
    tmrClose->setObjectName("tmrClose");
    tmrClose->setInterval(5000);
    tmrClose->setSingleShot(true);
    connect(tmrClose, &QTimer::timeout, this, &QWidget::close);

    FormLoad();
}

frmCopyright::~frmCopyright()
{
    if (instancePointer() == this)
        instancePointer() = nullptr;
}

frmCopyright *frmCopyright::Instance() { return instancePointer(); }

QWidget *frmCopyright::Load(QWidget *parent)
{
    if (frmCopyright *loaded = Instance())
        return loaded;
    return new frmCopyright(parent);
}

QString frmCopyright::VersionLine()
{
    return "Version " + Settings().AppVersionNummer() + " vom " + Settings().AppVersionDate() +
           " Build-Id " + Settings().AppBuildId();
}

void frmCopyright::FormLoad()
{
    // Each step on its own; nothing is reported.
    lblVersion->setText(VersionLine());
    const frmMain *main = frmMain::Instance();
    if (main && main->isVisible()) {
        try {
            WindowPositions().CenterForm(this);
        } catch (...) {
        }
        btnOk->show();
        tmrClose->stop();
    } else {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.left() + area.width() / 2 - width() / 2,
                 area.top() + area.height() / 2 - height() / 2);
        }
        btnOk->hide();
        tmrClose->start();
    }
    RegisterMainWindowResources();
    imgBackground->setPixmap(QPixmap(QStringLiteral(":/mainwindow/STARTUPLOGO.png")));
    show();
    raise();
    // Drawn at once: start-up goes on working before the program waits for input.
    repaint();
}

void frmCopyright::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc belong to the Ok button, and only while it is there.
    const int key = event->key();
    if (btnOk->isVisible() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        btnOk->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
