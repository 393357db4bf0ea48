#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The rows of the small master-data tables that the field dialog adds, changes and deletes:
// own call signs, own DOKs, own locators, station descriptions, antennas and notes. Each
// subject is one table of a counter key and one text; the row to work on is named by the
// subject's shared key variable (SelectedId, for notes SelectedInfoId). One table of the
// subjects drives one Load, New, Edit and Delete.
//
// Rows are reached through table recordsets with the subject's named index and an equality
// seek, and texts go into the fields as they stand (never into SQL text). A database error is
// thrown as MurvexError; the caller reports it.
class MasterDataRows {
public:
    enum Subject { OwnCall, OwnDok, OwnLocator, OwnStation, OwnAntenne, Merker };

    // What a store did. KeyGone: no row has the key any more; InUse: a QSO refers to the
    // row, so it was not deleted. In both cases nothing changed.
    enum class Outcome { Stored, KeyGone, InUse };

    // The text of the row whose key stands in the subject's shared key variable (a text that
    // holds no value reads as ""); nullopt when no row has that key.
    static std::optional<QString> Load(Subject subject);
    // Adds a row with the text; once it is stored, the shared key variable gets its key.
    static Outcome New(Subject subject, const QString &text);
    // Writes the text into the row of the shared key.
    static Outcome Edit(Subject subject, const QString &text);
    // Deletes the row of the shared key, unless a QSO refers to it: for own call signs, DOKs,
    // locators, stations and antennas the use is looked at again in one transaction with the
    // deletion, so a QSO saved meanwhile on another workstation keeps its entry.
    static Outcome Delete(Subject subject);

    // True when a QSO refers to the row `key` of the subject (a reference that holds no value
    // never does; nothing refers to a note).
    static bool InUse(Subject subject, qint32 key);
    // The warning that an entry still in use cannot be deleted.
    static void ShowInUseWarning();

    // The routines by their names: one family of four per subject.
    static std::optional<QString> LoadOwnCall() { return Load(OwnCall); }
    static Outcome NewOwnCall(const QString &text) { return New(OwnCall, text); }
    static Outcome EditOwnCall(const QString &text) { return Edit(OwnCall, text); }
    static Outcome DeleteOwnCall() { return Delete(OwnCall); }
    static std::optional<QString> LoadOwnDok() { return Load(OwnDok); }
    static Outcome NewOwnDok(const QString &text) { return New(OwnDok, text); }
    static Outcome EditOwnDok(const QString &text) { return Edit(OwnDok, text); }
    static Outcome DeleteOwnDok() { return Delete(OwnDok); }
    static std::optional<QString> LoadOwnLocator() { return Load(OwnLocator); }
    static Outcome NewOwnLocator(const QString &text) { return New(OwnLocator, text); }
    static Outcome EditOwnLocator(const QString &text) { return Edit(OwnLocator, text); }
    static Outcome DeleteOwnLocator() { return Delete(OwnLocator); }
    static std::optional<QString> LoadOwnStation() { return Load(OwnStation); }
    static Outcome NewOwnStation(const QString &text) { return New(OwnStation, text); }
    static Outcome EditOwnStation(const QString &text) { return Edit(OwnStation, text); }
    static Outcome DeleteOwnStation() { return Delete(OwnStation); }
    static std::optional<QString> LoadOwnAntenne() { return Load(OwnAntenne); }
    static Outcome NewOwnAntenne(const QString &text) { return New(OwnAntenne, text); }
    static Outcome EditOwnAntenne(const QString &text) { return Edit(OwnAntenne, text); }
    static Outcome DeleteOwnAntenne() { return Delete(OwnAntenne); }
    static std::optional<QString> LoadMerker() { return Load(Merker); }
    static Outcome NewMerker(const QString &text) { return New(Merker, text); }
    static Outcome EditMerker(const QString &text) { return Edit(Merker, text); }
    static Outcome DeleteMerker() { return Delete(Merker); }

private:
    struct Table {
        const char *table;
        const char *index;
        const char *key;
        const char *textField;
        qint32 *sharedKey;
        const char *logbookField;   // the field of tblLogbuch that refers to a row

    };
    static const Table &TableOf(Subject subject);
};
