#pragma once
#include <QString>
#include <exception>

// A cause of a failure that lies outside the program and the user's data: another program
// holds a file, a disk is full, a size limit is reached. Such a failure is told as what it is,
// never as damage, and a box that told it is not followed by a second one for the same cause
// in the same action.
enum class OutsideCause { None, Hold, DiskFull, SizeLimit };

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
    // The outside cause of the failure, None for any other, and the file (a hold, a size
    // limit) or folder (a full disk) it concerns.
    OutsideCause cause() const { return m_cause; }
    const QString &causePlace() const { return m_causePlace; }
    bool hasOutsideCause() const { return m_cause != OutsideCause::None; }
    MurvexError &setCause(OutsideCause cause, QString place)
    {
        m_cause = cause;
        m_causePlace = std::move(place);
        return *this;
    }
    // The same error told with another description (a message that adds what the user can
    // do): number and cause stay.
    MurvexError withDescription(QString description) const
    {
        MurvexError error(m_number, std::move(description));
        error.m_cause = m_cause;
        error.m_causePlace = m_causePlace;
        return error;
    }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
    OutsideCause m_cause = OutsideCause::None;
    QString m_causePlace;
};

// The outside cause behind a failure; None for any other error, also one that is not ours.
inline OutsideCause OutsideCauseOf(const std::exception &error)
{
    const auto *own = dynamic_cast<const MurvexError *>(&error);
    return own ? own->cause() : OutsideCause::None;
}
