#pragma once
#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A fresh temporary folder given (as TMPDIR) to the test processes a test starts. A started
// test process keeps its temporary files with the class that started it (see TestEnvironment),
// so this folder stays empty, also when the process ends at once or is killed: a test run
// leaves the temporary folder as it found it.
struct GivenTemporaryFolder {
    QTemporaryDir dir;
    void giveTo(QProcessEnvironment &environment) const
    {
        environment.insert(QStringLiteral("TMPDIR"), dir.path());
    }
    // What the started processes left in it.
    QStringList left() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                          | QDir::NoDotAndDotDot);
    }
};
