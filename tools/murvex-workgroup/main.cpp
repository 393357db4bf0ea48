// murvex-workgroup: creates a workgroup file, adds and removes accounts, sets passwords, and
// marks a logbook file as secured or removes the mark. Passwords are never taken from the
// command line (other users could read them in the process list): they are typed at the
// terminal without echo, or read as one line from standard input when that is no terminal.

#include "platform/core/Errors.h"
#include "platform/db/Workgroup.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int Usage()
{
    err() << "Aufruf:\n"
             "  murvex-workgroup create   <Arbeitsgruppen-Datei>\n"
             "  murvex-workgroup add      <Arbeitsgruppen-Datei> <Konto>\n"
             "  murvex-workgroup remove   <Arbeitsgruppen-Datei> <Konto>\n"
             "  murvex-workgroup passwd   <Arbeitsgruppen-Datei> <Konto>\n"
             "  murvex-workgroup secure   <Logbuch-Datei>\n"
             "  murvex-workgroup unsecure <Logbuch-Datei>\n"
             "Kennwörter werden abgefragt (oder als eine Zeile von der Standardeingabe "
             "gelesen), nie auf der Befehlszeile übergeben.\n";
    err().flush();
    return 2;
}

// The terminal's settings while the echo is off, for the signal handlers to put back, and
// the prompt shown, for the stop handler to show again.
termios g_savedTerminal{};
volatile std::sig_atomic_t g_echoOff = 0;
QByteArray g_prompt;

// The kept settings without the echo (also called from the stop handler).
void SilenceTerminal()
{
    termios quiet = g_savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
}

// Ctrl-C (or another ending signal) at the password prompt: the echo comes back before the
// tool ends, so the terminal does not stay silent.
extern "C" void RestoreEchoAndEnd(int signalNumber)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Ctrl-Z at the password prompt: the shell gets its terminal back with the echo on while
// the tool is stopped; after "fg" the echo goes off again and the prompt is shown again,
// so the password that follows is not shown. Only async-signal-safe calls here.
extern "C" void StopAtPrompt(int signalNumber)
{
    const int savedErrno = errno;
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    // The signal is blocked while its handler runs: unblocked, the default action stops the
    // tool right here until it is continued.
    std::signal(signalNumber, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(signalNumber);
    std::signal(signalNumber, StopAtPrompt);
    if (g_echoOff) {
        SilenceTerminal();
        const ssize_t written = write(STDERR_FILENO, g_prompt.constData(), size_t(g_prompt.size()));
        static_cast<void>(written);
    }
    errno = savedErrno;
}

// One line from standard input; at the terminal with the echo switched off.
std::optional<QString> ReadSecretLine(const QString &prompt)
{
    const bool terminal = isatty(STDIN_FILENO);
    if (terminal) {
        g_prompt = prompt.toLocal8Bit();
        err() << prompt;
        err().flush();
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signalNumber, RestoreEchoAndEnd);
        std::signal(SIGTSTP, StopAtPrompt);
        tcgetattr(STDIN_FILENO, &g_savedTerminal);
        g_echoOff = 1;
        SilenceTerminal();
    }
    std::string line;
    const bool ok = bool(std::getline(std::cin, line));
    if (terminal) {
        g_echoOff = 0;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        err() << "\n";
        err().flush();
    }
    if (!ok)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

QString ReadNewPassword()
{
    const std::optional<QString> first = ReadSecretLine(QStringLiteral("Neues Kennwort: "));
    if (!first)
        throw MurvexError(3031, QStringLiteral("Es wurde kein Kennwort eingegeben."));
    // The sign-on dialog's limits hold here too.
    Workgroup::CheckNewPassword(*first);
    if (isatty(STDIN_FILENO)) {
        const std::optional<QString> second =
            ReadSecretLine(QStringLiteral("Kennwort wiederholen: "));
        if (!second || *second != *first)
            throw MurvexError(3031, QStringLiteral("Die beiden Kennwörter stimmen nicht überein."));
    }
    return *first;
}

int Run(const QStringList &args)
{
    if (args.isEmpty())
        return Usage();
    const QString command = args.first();
    const int operands = int(args.size()) - 1;
    QTextStream out(stdout);

    if (command == "create" && operands == 1) {
        Workgroup::CreateWorkgroup(args[1]);
        out << "Arbeitsgruppen-Datei " << args[1] << " angelegt.\n";
    } else if (command == "add" && operands == 2) {
        // The file and the account are checked before a password is asked for.
        Workgroup::Accounts(args[1]);
        QString existing;
        try {
            existing = Workgroup::StoredAccountName(args[1], args[2]);
        } catch (const MurvexError &error) {
            if (error.number() != 3030)
                throw;
        }
        if (!existing.isEmpty())
            throw MurvexError(3390, QStringLiteral("Das Konto '%1' gibt es in dieser "
                                                   "Arbeitsgruppe schon.").arg(existing));
        if (args[2].trimmed().isEmpty())
            throw MurvexError(3030, QStringLiteral("'%1' ist kein gültiger Kontoname.").arg(args[2]));
        Workgroup::AddAccount(args[1], args[2], ReadNewPassword());
        out << "Konto " << args[2].trimmed() << " angelegt.\n";
    } else if (command == "remove" && operands == 2) {
        const QString name = Workgroup::RemoveAccount(args[1], args[2]);
        out << "Konto " << name << " entfernt.\n";
    } else if (command == "passwd" && operands == 2) {
        const QString name = Workgroup::StoredAccountName(args[1], args[2]);
        Workgroup::SetPassword(args[1], name, ReadNewPassword());
        out << "Kennwort von " << name << " geändert.\n";
    } else if (command == "secure" && operands == 1) {
        if (Workgroup::IsSecured(args[1])) {
            out << "Die Datei " << args[1] << " ist bereits geschützt.\n";
            return 0;
        }
        Workgroup::SetSecured(args[1], true);
        out << "Die Datei " << args[1] << " ist jetzt geschützt: Murvex öffnet sie nur nach der Anmeldung.\n";
    } else if (command == "unsecure" && operands == 1) {
        Workgroup::SetSecured(args[1], false);
        out << "Die Datei " << args[1] << " ist nicht mehr geschützt.\n";
    } else {
        return Usage();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const MurvexError &error) {
        err() << "murvex-workgroup: " << error.number() << ", " << error.description() << "\n";
    } catch (const std::exception &error) {
        err() << "murvex-workgroup: " << error.what() << "\n";
    }
    err().flush();
    return 1;
}
