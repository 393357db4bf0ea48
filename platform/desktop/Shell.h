#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Outside programs. A program is started with an argument list, never through a shell or a
// command line glued from text; a document is opened with the program the desktop associates.
bool StartProgram(const QString &program, const QStringList &arguments = {});
bool OpenWithAssociatedProgram(const QString &pathOrUrl);

// Seam: tests record the calls instead of starting anything.
struct ShellCall {
    enum Kind { Start, Open } kind;
    QString program; // the program, or the file / URL for Open
    QStringList arguments;
};
using ShellHandler = std::function<bool(const ShellCall &)>;
void SetShellHandler(ShellHandler handler);
