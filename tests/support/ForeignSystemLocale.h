#pragma once
#include "platform/desktop/ProgramLocale.h"

#include <QLocale>
#include <QTest>

// The program started on a system whose locale is not German. Until the program chooses its
// own, every QLocale() is the system's; then the start step runs, as at every start. The
// destructor leaves the program's locale in place for the tests that follow.
struct ForeignSystemLocale {
    explicit ForeignSystemLocale(const QLocale &system)
    {
        QLocale::setDefault(system);
        UseProgramLocale();
    }
    ~ForeignSystemLocale() { UseProgramLocale(); }

    // A column "system" with the locales the windows must not follow: English (as under
    // LANG=C.UTF-8), French (decimal comma, but other names and group separators) and the
    // locale of the machine the test runs on.
    static void AddRows()
    {
        QTest::addColumn<QLocale>("system");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("this machine") << QLocale::system();
    }
};
