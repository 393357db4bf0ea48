#include "mainwindow/frmTipOfTheDay.h"

#include "mainwindow/MainWindowResources.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kMaxTips = 100;
const QString kCompiledTips = QStringLiteral(":/mainwindow/tips.txt");

QString &tipsFile()
{
    static QString path;
    return path;
}
} // namespace

void frmTipOfTheDay::SetTipsFile(const QString &path) { tipsFile() = path; }

frmTipOfTheDay::frmTipOfTheDay(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmTipOfTheDay");
    setWindowTitle("Tip des Tages");
    MakeFixedDialog(this, 5760, 2730);

    FormBuilder form(this);
    lblText = form.add<QLabel>("lblText", 120, 120, 4215, 2175);
    lblText->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setMargin(4);
    lblText->setBackgroundRole(QPalette::Base);
    lblText->setAutoFillBackground(true);
    QFont tipFont("Comic Neue");
    tipFont.setPointSizeF(9.75);
    lblText->setFont(tipFont);

    RegisterMainWindowResources();
    for (int i = 0; i < 2; ++i) {
        imgLight[i] = form.add<QLabel>(QStringLiteral("imgLight_%1").arg(i), 4800, 120, 480, 480);
        imgLight[i]->setPixmap(QPixmap(QStringLiteral(":/mainwindow/imgLight%1.png").arg(i)));
        imgLight[i]->setAlignment(Qt::AlignCenter);
    }
    btnNextTip = form.add<QPushButton>("btnNextTip", 4440, 1440, 1215, 375,
                                       QString::fromUtf8("&Nächster Tip"));
    btnOk = form.add<QPushButton>("btnOk", 4440, 1920, 1215, 375, QString::fromUtf8("&Schließen"));
    chkShowTip = form.add<QCheckBox>("chkShowTip", 120, 2400, 3375, 255,
                                     "Tips bei jedem Start von Murvex anzeigen");
    tmrLight = new QTimer(this);
    tmrLight->setObjectName("tmrLight");
    tmrLight->setInterval(800);

    connect(btnNextTip, &QPushButton::clicked, this, &frmTipOfTheDay::ShowNextTip);
    // The cancel button: Esc runs QDialog's reject, the same as the button.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::reject);
    connect(tmrLight, &QTimer::timeout, this, &frmTipOfTheDay::tmrLight_Timer);
    AttachHelp(this);

    FormLoad();
}

frmTipOfTheDay::~frmTipOfTheDay()
{
    // Deleting the window (the end of the program) skips done(); the switch is kept anyway.
    StoreShowTip();
}

void frmTipOfTheDay::FormLoad()
{
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    SetFieldColors();
    chkShowTip->setChecked(Settings().TipOfTheDay() == "Yes");
    m_frontLight = 0;
    imgLight[0]->raise();
    LoadTips();
    ShowNextTip();
    tmrLight->start();
}

void frmTipOfTheDay::SetFieldColors() { SetFieldColour(lblText, Settings().Feldfarbe()); }

void frmTipOfTheDay::LoadTips()
{
    const QString path = tipsFile().isEmpty() ? kCompiledTips : tipsFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(53, "Datei nicht gefunden", Settings().AppName() + " - LoadTips");
        return;
    }
    QStringList tips;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString &raw : lines) {
        QString line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || tips.size() == kMaxTips)
            break;
        tips << line;
    }
    m_tips = tips;
    m_tipCount = int(tips.size());
}

void frmTipOfTheDay::ShowNextTip()
{
    // Without hints there is nothing to show and nothing to store.
    if (m_tipCount == 0) {
        lblText->clear();
        return;
    }
    bool isNumber = false;
    const qlonglong stored = Settings().TipOfTheDayTip().toLongLong(&isNumber);
    qlonglong next = isNumber ? stored + 1 : 1;
    // A number the program never stores (below the first hint or past the last) starts over.
    if (next < 1 || next > m_tipCount)
        next = 1;
    Settings().setTipOfTheDayTip(QString::number(next));
    lblText->setText(m_tips.at(int(next) - 1));
}

void frmTipOfTheDay::tmrLight_Timer()
{
    m_frontLight = m_frontLight == 0 ? 1 : 0;
    imgLight[m_frontLight]->raise();
}

void frmTipOfTheDay::StoreShowTip()
{
    Settings().setTipOfTheDay(chkShowTip->isChecked() ? "Yes" : "No");
}

void frmTipOfTheDay::done(int result)
{
    StoreShowTip();
    QDialog::done(result);
}
