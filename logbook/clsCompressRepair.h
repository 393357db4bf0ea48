#pragma once
#include "platform/db/DbEngine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class MurvexError;

// The work of the repair-and-compact dialog on the database file PathDB: drop the saved
// queries, make a safety copy, check and reindex the file, and compact it in place. The
// logbook is shared with other programs, so the compacted data never comes as a new file in
// its place: the file is compacted under SQLite's own locks, and what others commit before or
// meanwhile stays in it. A check that finds damage stops the work before the file is
// compacted; faults of indexes that the rebuild mends do not. A compact or a safety copy that
// surely cannot fit on a disk is refused before anything is written.
class clsCompressRepair {
public:
    enum class Outcome {
        Done,         // compacted and in place
        Stopped,      // a failure was reported (or a retry box cancelled); nothing more was done
        RepairFailed, // the check found damage that rebuilding the indexes did not mend; one box
    };

    // Runs the work; every failure has been reported when it returns.
    Outcome Start(bool dropQueryDefs, const QString &safetyCopyPath);

    // The box text for a failed repair.
    static QString RepairFailureText(int number, const QString &description);
    // The description of the check's findings in that box: how many ("mindestens" where the
    // check stopped at its limit), the first few of them (SQLite's own words, after the German
    // sentence).
    static QString FindingsText(const DBEngine::RepairResult &check);
    static constexpr int kFindingsShown = 5;

    // Seam: called at the start of the check and just before the file is compacted, so tests
    // can let another program write at those moments. An empty function is the real thing.
    enum class Moment { Checking, Compacting };
    using MomentSeam = std::function<void(Moment)>;
    static void SetMomentSeam(MomentSeam seam);

private:
    static void AtMoment(Moment moment);
    static void DropQueryDefs(const QString &pathDB);
    static void CheckRoom(const QString &path, const QString &safetyCopyPath);
    // The check and index rebuild; a cause outside the file throws (see DBEngine::RepairDatabase).
    static DBEngine::RepairResult Check(const QString &path);
};
