#pragma once
#include "KeptRecorder.h"
#include "ModalWatch.h"
#include "ScriptedResponder.h"

#include "platform/pages/PageSurface.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// For windows opened while another program holds the logbook: what their commands make, and
// the boxes they show.
namespace HeldLogbookKit {

// Ends the running action, as the event loop does between two clicks of the user: a hold
// that was waited for in one click is waited for again in the next.
inline void EndAction() { QCoreApplication::processEvents(); }

// The texts of the boxes shown so far, and forgets them.
inline QStringList TakeTexts(ScriptedResponder &answers)
{
    QStringList texts;
    for (const MsgBoxCall &box : answers.boxes())
        texts << box.text;
    answers.clear();
    return texts;
}

// Everything a window's report, export and copy commands make while the object lives: the
// texts drawn on pages (printer and preview), the files the export dialog is answered with
// (a text file each time, in a folder of their own) and the clipboard's text or picture. The
// preview is closed as soon as it shows.
class Outputs {
public:
    Outputs()
    {
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            return std::make_unique<KeptRecorder>(m_records);
        });
        QGuiApplication::clipboard()->clear();
    }
    ~Outputs() { SetPageSurfaceFactory(nullptr); }
    Outputs(const Outputs &) = delete;
    Outputs &operator=(const Outputs &) = delete;

    // Runs a command of the user's, answering the dialogs it shows as the user would.
    void run(const std::function<void()> &command)
    {
        const QString file = m_dir.filePath(QStringLiteral("export-%1.txt").arg(++m_runs));
        const QPointer<QTimer> exportDialog = WatchForModal("frmOutput", [file](QWidget *dialog) {
            auto *format = dialog->findChild<QComboBox *>(QStringLiteral("cbAusgabeformat"));
            format->setCurrentIndex(format->findText(QStringLiteral("Text")));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtOutputFile"))->setText(file);
            dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        const QPointer<QTimer> preview = WatchForModal("frmPreview", [](QWidget *window) {
            static_cast<QDialog *>(window)->reject();
        });
        command();
        delete exportDialog.data();
        delete preview.data();
    }

    // All that was made so far: the texts drawn, the files written, the clipboard's text, and
    // "<Bild>" for a picture there.
    QString made() const
    {
        QStringList made;
        for (const PageRecord &record : m_records)
            if (record.kind == PageRecord::Text)
                made << record.text;
        const QDir folder(m_dir.path());
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                made << QString::fromUtf8(file.readAll());
        }
        made << QGuiApplication::clipboard()->text();
        if (!QGuiApplication::clipboard()->image().isNull())
            made << QStringLiteral("<Bild>");
        return made.join(QLatin1Char('\n')).trimmed();
    }

private:
    QTemporaryDir m_dir;
    QList<PageRecord> m_records;
    int m_runs = 0;
};
}
