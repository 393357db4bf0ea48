#pragma once
#include "OldSchemaFixture.h"

#include "output/clsOutput.h"
#include "platform/core/Errors.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/WindowFactory.h"

#include <QFile>
#include <QWidget>

#include <functional>
#include <optional>

namespace MaintenanceHelpers {

inline void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small logbook file whose note holds `marker`: the backup tests tell copies apart by it.
inline bool WriteLogbook(const QString &path, const QString &marker)
{
    QFile::remove(path);
    return OldSchemaFixture::Create(path, 207)
           && OldSchemaFixture::AddRow(path, "tblMerkzettel", {{"Info", marker}}) != -1;
}

// The marker of a logbook file made by WriteLogbook, "<missing>" when there is none.
inline QString ReadLogbook(const QString &path)
{
    if (!QFile::exists(path))
        return QStringLiteral("<missing>");
    const QVariantList notes = OldSchemaFixture::Column(path, "tblMerkzettel", "Info", "InfoId");
    return notes.size() == 1 ? notes.first().toString() : QStringLiteral("<missing>");
}

// A text export of `lines` list lines ("DL<n>ABC  7030  CW  599  Rundspruch", n from 0) to
// `target`; `afterLine` runs after each line is out (a test stops the write there).
inline void ExportLines(const QString &target, int lines,
                        const std::function<void(int line)> &afterLine = {})
{
    clsOutput out;
    out.setOutputType(OutputText);
    out.setClearLineAfterOutput(true);
    out.setOutputFile(target);
    out.BeginOutput();
    for (int line = 0; line < lines; ++line) {
        out.AddToLine(QStringLiteral("DL%1ABC  7030  CW  599  Rundspruch").arg(line));
        out.OutputLine();
        if (afterLine)
            afterLine(line);
    }
    out.EndOutput();
}

// Injects the given error into the first `times` file operations that `match` accepts.
struct FaultInjector {
    QList<FileOps::Call> calls;
    FaultInjector(std::function<bool(const FileOps::Call &)> match, int number, int times = 1)
    {
        FileOps::SetFaultHook([this, match, number, times](const FileOps::Call &call)
                                  -> std::optional<MurvexError> {
            calls << call;
            if (match(call) && m_injected < times) {
                ++m_injected;
                return MurvexError(number, QStringLiteral("eingespeister Fehler"));
            }
            return std::nullopt;
        });
    }
    ~FaultInjector() { FileOps::SetFaultHook(nullptr); }
    int injected() const { return m_injected; }

private:
    int m_injected = 0;
};

// Stands in for the main window: counts how often it is brought back.
struct MainWindowDouble {
    int created = 0;
    QList<QWidget *> windows;
    MainWindowDouble()
    {
        WindowFactory::Register(QStringLiteral("frmMain"), [this](QWidget *parent) {
            ++created;
            auto *window = new QWidget(parent);
            window->setObjectName(QStringLiteral("frmMain"));
            windows << window;
            return window;
        });
    }
    ~MainWindowDouble()
    {
        WindowFactory::Unregister(QStringLiteral("frmMain"));
        qDeleteAll(windows);
    }
    bool shown() const { return !windows.isEmpty() && windows.last()->isVisible(); }
};

inline bool IsCopy(const FileOps::Call &call) { return call.kind == FileOps::Call::Copy; }
}
