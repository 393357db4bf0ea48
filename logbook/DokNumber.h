#pragma once
#include <QString>

// The DOK award counts a DOK by its district letter and its number: the number that the
// third and fourth characters of the code give, read as the query function Val reads them
// (blanks skipped, reading stopped at the first character that belongs to no number). So
// "B-07", "B-7", "b-07", "B- 7" and "B-7x" all are DOK 7 of district B. The number is 1 to 99,
// or 0 for a code that gives none of them ("B-00", "B-", "B-A1"): such a DOK has no place
// on the overview.
int DokNumber(const QString &code);

// The SQL condition (engine dialect) on tblLogbuch.DOK that selects the codes of one district
// letter with one number, as DokNumber reads them. The letter is compared without regard to
// case.
QString DokNumberCondition(QChar letter, int number);

// The SQL condition that selects the codes beginning with the letter and "-", without regard
// to case; written so the engine can use the index on DOK.
QString DokLetterCondition(QChar letter);
