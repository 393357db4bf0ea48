#include "mainwindow/frmSysinfo.h"

#include "platform/desktop/MemoryStatus.h"
#include "platform/desktop/Shell.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>

namespace {
// The captions reach up to the figure column, so the longest fits the windows' font.
constexpr int kCaptionWidth = 2985;
// The figure column is wide enough for a 48-bit figure in full ("140.737.488.355.328 Byte").
constexpr int kFigureLeft = 3120;
constexpr int kFigureWidth = 2415;
}

frmSysinfo::frmSysinfo(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmSysinfo");
    setWindowTitle("Systeminformationen");
    MakeFixedDialog(this, 5685, 2625);

    FormBuilder form(this);
    auto row = [&](const char *caption, const char *name, int top) {
        form.add<QLabel>(QString(), 120, top, kCaptionWidth, 255, QString::fromUtf8(caption));
        auto *figure = form.add<QLabel>(name, kFigureLeft, top, kFigureWidth, 255);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return figure;
    };
    //                                                          figure label          top
    lbl_MemoryGesamt = row("Physischer Arbeitsspeicher gesamt :", "lbl_MemoryGesamt", 120);
    lbl_MemoryAvailable =
        row("Physischer Arbeitsspeicher verfügbar :", "lbl_MemoryAvailable", 360);
    lbl_MemoryUsing = row("Auslastung Physischer Arbeitsspeicher :", "lbl_MemoryUsing", 600);
    lbl_SwapSize = row("Größe der Auslagerungsdatei :", "lbl_SwapSize", 960);
    lbl_SwapAvailable = row("Verfügbare Auslagerungsdatei :", "lbl_SwapAvailable", 1200);
    lbl_SizeVirtual = row("Größe des virtuellen Speichers :", "lbl_SizeVirtual", 1560);
    lbl_SizeAvailable = row("Verfügbarer virtueller Speicher :", "lbl_SizeAvailable", 1800);

    btnSysInfo = form.add<QPushButton>("btnSysInfo", 480, 2160, 1245, 375, "&System Info...");
    btnOK = form.add<QPushButton>("btnOK", 3000, 2160, 1215, 375, "&Ok");
    connect(btnSysInfo, &QPushButton::clicked, this, &frmSysinfo::StartSysInfo);
    // The cancel button: Esc and the close box end here as well (QDialog's reject).
    connect(btnOK, &QPushButton::clicked, this, &QDialog::reject);
    AttachHelp(this);

    FormLoad();
}

void frmSysinfo::FormLoad()
{
    // Errors are ignored: a figure that cannot be read shows as 0.
    const MemoryStatus status = ReadMemoryStatus();
    lbl_MemoryGesamt->setText(ByteFormat(status.totalPhys));
    lbl_MemoryAvailable->setText(ByteFormat(status.availPhys));
    lbl_MemoryUsing->setText(QString::number(status.memoryLoad) + "%");
    lbl_SwapSize->setText(ByteFormat(status.totalPageFile));
    lbl_SwapAvailable->setText(ByteFormat(status.availPageFile));
    lbl_SizeVirtual->setText(ByteFormat(status.totalVirtual));
    lbl_SizeAvailable->setText(ByteFormat(status.availVirtual));
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
}

QString frmSysinfo::ByteFormat(quint64 bytes)
{
    const QString digits = bytes == 0 ? QString() : QLocale().toString(bytes);
    return digits + " Byte";
}

QStringList frmSysinfo::SysInfoTools()
{
    return {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor",
            "plasma-systemmonitor", "xfce4-taskmanager"};
}

void frmSysinfo::StartSysInfo()
{
    // Only the first tool found is tried; it is started directly, never through a shell.
    for (const QString &tool : SysInfoTools()) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            continue;
        if (StartProgram(path))
            return;
        break;
    }
    MsgBox("System Information Is Unavailable At This Time", Vb::OKOnly, Settings().AppName());
}
