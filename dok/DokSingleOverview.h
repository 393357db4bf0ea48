#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// The filters of the DOK award status window as the user typed or picked them; an empty text
// is no filter. They are data: they reach a query only as quoted literals.
struct DokFilters {
    QString frequenz;
    QString betriebsart;
    QString jahr;
};

// What the single-district page shows for one district letter: a button for each catalogue
// DOK of the letter (outside the special district), bold where a German station confirmed
// the DOK (received QSL "B" or "D"), and the three counts. DOKs are told apart by letter and
// number (DokNumber); a code without a number from 1 to 99 has no button and is not counted.
struct DokSingleOverview {
    static constexpr int kButtons = 100;

    std::array<bool, kButtons> visible{};
    std::array<bool, kButtons> bold{};
    std::array<QString, kButtons> toolTips;
    qint32 vorhandeneDok = 0;   // catalogue DOKs with a button
    qint32 gefundeneDok = 0;    // DOK numbers with a confirmed QSO
    qint32 gefundeneQso = 0;    // confirmed QSOs with a DOK number

    // Reads the district letter's catalogue DOKs and confirmed QSOs; throws the engine's
    // error when the file cannot be read.
    static DokSingleOverview Read(const QString &pathDB, QChar letter, const DokFilters &filters);

    // The queries Read runs: the catalogue DOKs of the letter, and the DOK of every
    // confirmed QSO of a German station whose DOK begins with the letter, under the filters.
    static QString CatalogueQuery(QChar letter);
    static QString ConfirmedQsoQuery(QChar letter, const DokFilters &filters);
    // The filter conditions, each beginning with " AND ".
    static QString FilterConditions(const DokFilters &filters);
};

// The distinct catalogue DOKs with at least one confirmed QSO ("B" or "D"), over the whole
// logbook: every station, district and year. Throws the engine's error.
qint32 CountConfirmedDoks(const QString &pathDB);
