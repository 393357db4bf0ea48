#pragma once
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

class MurvexError;

// The work of the repair-and-compact dialog on the database file PathDB: drop the saved
// queries, make a safety copy, check and reindex the file, and compact it in place. The
// logbook is shared with other programs, so the compacted data never comes as a new file in
// its place: the file is compacted under SQLite's own locks, and what others commit before or
// meanwhile stays in it. A check that finds faults stops the work before the file is
// compacted.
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

    // Seam: called at the start of the check and just before the file is compacted, so tests
    // can let another program write at those moments. An empty function is the real thing.
    enum class Moment { Checking, Compacting };
    using MomentSeam = std::function<void(Moment)>;
    static void SetMomentSeam(MomentSeam seam);

private:
    static void AtMoment(Moment moment);
    static void DropQueryDefs(const QString &pathDB);
    // Empty when the file is sound; else one (number, description) per finding. A file that
    // another program holds throws its lock (3218) instead.
    static QList<std::pair<int, QString>> Check(const QString &path);
    static void ReportRepairFailure(const QList<std::pair<int, QString>> &findings);
};
