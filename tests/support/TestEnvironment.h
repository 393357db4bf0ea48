#pragma once
#include <QTemporaryDir>

// A fresh world for one test class: a temporary settings file and program folder, the system
// clock, and message boxes that fail the test unless a ScriptedResponder answers them.
// A test process that a test of the class starts (the test executable again) keeps its
// temporary files in the class's folder, whatever temporary folder it is given: such a process
// ends at once or is killed and never removes its own, and they go with the class's folder.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString path() const { return m_dir.path() + "/"; }

    // Called first in a test process: one that a test started takes the temporary folder of
    // the class that started it.
    static void UseStartersTemporaryFolder();

    // Resets the seams between test functions (settings file emptied, clock restored).
    static void ResetSeams();
    // Every program-wide object made anew (settings, window positions, lookup lists, defaults
    // for new QSOs, QSL vocabulary; empty, as before their first load), the engine without
    // sign-on, and the shared variables at their start values; done for every test class.
    static void ResetProgramState();

private:
    QTemporaryDir m_dir;
    QByteArray m_starters; // the starting class's folder of this process, if a test started it
};
