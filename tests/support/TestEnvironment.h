#pragma once
#include <QTemporaryDir>

// A fresh world for one test class: a temporary settings file and program folder, the system
// clock, and message boxes that fail the test unless a ScriptedResponder answers them.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString path() const { return m_dir.path() + "/"; }

    // Resets the seams between test functions (settings file emptied, clock restored).
    static void ResetSeams();
    // Every program-wide object made anew (settings, window positions, lookup lists, defaults
    // for new QSOs, QSL vocabulary; empty, as before their first load), the engine without
    // sign-on, and the shared variables at their start values; done for every test class.
    static void ResetProgramState();

private:
    QTemporaryDir m_dir;
};
