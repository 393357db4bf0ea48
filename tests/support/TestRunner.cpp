#include "TestRunner.h"

#include "TestEnvironment.h"

#include "platform/desktop/ProgramLocale.h"
#include "platform/desktop/QtTranslations.h"
#include "platform/files/FileOps.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QTest>
#include <vector>

namespace {
struct Entry {
    const char *name;
    std::function<QObject *()> factory;
};
std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}
}

int TestRunner::Register(const char *name, std::function<QObject *()> factory)
{
    entries().push_back({name, std::move(factory)});
    return int(entries().size());
}

int main(int argc, char *argv[])
{
    // As the program starts: a write past a file-size limit fails with a message.
    FileOps::FailWritesPastSizeLimit();
    TestEnvironment::UseStartersTemporaryFolder();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Murvex");
    QApplication::setOrganizationName("Murvex");
    UseProgramLocale();
    QApplication::setFont(QFont("Liberation Sans", 8));
    // As in the program: Qt's own dialogs in German.
    LoadQtTranslations();

    // "-class Name" runs one class; any other arguments go to QtTest.
    QStringList args = QApplication::arguments();
    QString only;
    const int classArg = args.indexOf("-class");
    if (classArg >= 0 && classArg + 1 < args.size()) {
        only = args[classArg + 1];
        args.remove(classArg, 2);
    }
    int failed = 0;
    for (const Entry &entry : entries()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        TestEnvironment environment;
        QObject *test = entry.factory();
        failed += QTest::qExec(test, args) != 0 ? 1 : 0;
        delete test;
    }
    return failed;
}
