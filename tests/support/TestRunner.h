#pragma once
#include <QObject>
#include <functional>

// Every QtTest class of a test executable registers itself here with MURVEX_TEST(Class);
// the shared main runs them one after the other, each in a fresh test environment.
namespace TestRunner {
int Register(const char *name, std::function<QObject *()> factory);
}

#define MURVEX_TEST(Class) \
    static const int murvexTestRegistration_##Class = \
        TestRunner::Register(#Class, [] { return static_cast<QObject *>(new Class); });
