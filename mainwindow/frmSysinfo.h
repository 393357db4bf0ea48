#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// "Systeminformationen": the memory figures of the computer, read once when the window
// loads, and a button that starts the desktop's system information tool.
class frmSysinfo : public QDialog {
    Q_OBJECT
public:
    explicit frmSysinfo(QWidget *parent = nullptr);

    // Starts the first system information tool found in PATH, or says that there is none.
    void StartSysInfo();

    // A figure in bytes: digits in groups of three with the locale's separator, then " Byte";
    // 0 shows no digits at all.
    static QString ByteFormat(quint64 bytes);
    // The system information tools looked for, in this order.
    static QStringList SysInfoTools();

private:
    void FormLoad();

    QLabel *lbl_MemoryGesamt = nullptr, *lbl_MemoryAvailable = nullptr,
           *lbl_MemoryUsing = nullptr, *lbl_SwapSize = nullptr, *lbl_SwapAvailable = nullptr,
           *lbl_SizeVirtual = nullptr, *lbl_SizeAvailable = nullptr;
    QPushButton *btnSysInfo = nullptr;
    QPushButton *btnOK = nullptr;
};
