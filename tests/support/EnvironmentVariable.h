#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// An environment variable set (or removed) while the object lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const std::optional<QString> &value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_before = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_before)
            qputenv(m_name, m_before->toUtf8());
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *m_name;
    std::optional<QString> m_before;
};
