#pragma once
#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

class MurvexError;

// The work of the repair-and-compact dialog on the database file PathDB: drop the saved
// queries, make a safety copy, check and reindex the file, compact it into a new file beside
// it and put the compacted file in place of the database. The compacted file is one of the
// program's own beside files (FileOps::Replacement), never a name a user's file may have; it
// replaces the database in one step, and only after its own check passed, so the program is
// never left without its database file. A compacted file that does not replace the database
// is removed again.
class clsCompressRepair {
public:
    enum class Outcome {
        Done,         // compacted and in place
        Stopped,      // a failure was reported (or a retry box cancelled); nothing more was done
        RepairFailed, // the check found faults; they were reported one box each
    };

    // Runs the work; every failure has been reported when it returns.
    Outcome Start(bool dropQueryDefs, const QString &safetyCopyPath);

    // The box text for one finding of the check.
    static QString RepairFailureText(int number, const QString &description);

private:
    static void DropQueryDefs(const QString &pathDB);
    // Empty when the file is sound; else one (number, description) per finding. The
    // descriptions name `named` where they would name `path`. A file that another program
    // holds throws its lock (3218) instead.
    static QList<std::pair<int, QString>> Check(const QString &path, const QString &named);
    static void ReportRepairFailure(const QList<std::pair<int, QString>> &findings);
};
