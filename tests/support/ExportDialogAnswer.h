#pragma once
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the export dialog frmOutput the next time it is shown modally, as the user would:
// picks the format (an empty format picks none), types the target file and presses "&Ok";
// or presses "&Abbrechen". `onShown` may look at the dialog first (its option boxes).
//
//   AnswerExportDialog("Text", dir.filePath("liste.txt"));
//   window->findChild<QPushButton *>("btnExport")->click();
namespace ExportDialogAnswer {
inline void WhenShown(std::function<void(QWidget *)> answer, int triesLeft = 400)
{
    QTimer::singleShot(5, [answer = std::move(answer), triesLeft]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frmOutput")) {
            if (triesLeft > 0)
                WhenShown(std::move(answer), triesLeft - 1);
            return;
        }
        answer(modal);
    });
}
}

inline void AnswerExportDialog(const QString &format, const QString &file,
                               std::function<void(QWidget *)> onShown = {})
{
    ExportDialogAnswer::WhenShown([format, file, onShown](QWidget *dialog) {
        if (onShown)
            onShown(dialog);
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cbAusgabeformat"));
        box->setCurrentIndex(box->findText(format));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtOutputFile"))->setText(file);
        dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

inline void CancelExportDialog()
{
    ExportDialogAnswer::WhenShown([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("btnAbbrechen"))->click();
    });
}
