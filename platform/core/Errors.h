#pragma once
#include <QString>
#include <exception>

// An error raised by a platform layer (database engine, files). It carries the number and the
// German description that the error box shows as "number, description".
class MurvexError : public std::exception {
public:
    MurvexError(int number, QString description)
        : m_number(number), m_description(std::move(description)),
          m_what(QString::number(number).append(", ").append(m_description).toUtf8()) {}
    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }
    // An error the user has been told of earlier in the same action (a lock that timed out
    // fails the action's later writes at once, with the same cause): no box shows it again.
    bool toldBefore() const { return m_toldBefore; }
    MurvexError &setToldBefore(bool told = true)
    {
        m_toldBefore = told;
        return *this;
    }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
    bool m_toldBefore = false;
};
