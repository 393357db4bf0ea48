#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QFile;

// Brings a logbook file made by an earlier program version up to the current schema and writes
// a log of the run into the program folder. Which steps run depends only on the setting
// LastVersion; each version step is one transaction, so a step that stops half way is undone
// and the next run does it again.
class clsDbUpdate {
public:
    clsDbUpdate();
    ~clsDbUpdate();

    // Receives every status text of the run (the dialog shows it in its status bar).
    void setStatusHandler(std::function<void(const QString &)> handler) { m_status = std::move(handler); }

    // The update run. True when it ended without an error that stopped it; the error box of a
    // stopping error has been shown.
    bool DbUpdate();

    // Full path of the log file of the last run (empty before the first run).
    QString UpdateLogFileName() const { return m_updateLogFileName; }

    // "2.03" -> 203; throws MurvexError 13 for a text that is no whole number, 6 on overflow.
    static qint32 VersionNumber(const QString &lastVersion);

private:
    void Log(const QString &line);
    void Status(const QString &text);
    // Runs one action of a step; the four tolerated engine errors skip it.
    void Tolerant(const QString &table, const std::function<void()> &action);
    void RequireTable(const QString &table) const;

    void Begin();
    void Commit();
    // The version steps 2.04 to 2.07 are one table of actions (clsDbUpdate.cpp).
    struct Action;
    struct Step;
    static const std::vector<Step> &Steps();
    void RunStep(const Step &step);
    void Run(const Action &action);
    void AddField(const QString &table, const QString &field, int type, int size, bool presetProperties);
    void RenewIndex(const QString &table, const QString &field);
    void AddIndexQuietly(const QString &table, const QString &name, const QStringList &fields);
    void FillCallVerkehrtMitSelect();
    void FillBoolean(const QString &table, const QString &field, bool value);

    std::function<void(const QString &)> m_status;
    QString m_updateLogFileName;
    std::unique_ptr<QFile> m_log;
    std::unique_ptr<Database> m_db;
    bool m_fieldExisted = false;
    bool m_inTransaction = false;
};
