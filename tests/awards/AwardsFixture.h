#pragma once
#include "FixtureDb.h"
#include "ScriptedResponder.h"

#include "platform/pages/RecordingPageSurface.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QStringList>
#include <QWidget>

// A logbook for the award windows and reports: two frequencies, two modes, the settings
// pointing at it (five years offered in the year box), and QSOs made from short descriptions.
struct AwardsFixture {
    FixtureDb db;

    AwardsFixture()
    {
        db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
        db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "SSB"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "CW"}});
        db.usePathDB();
        Settings().setAnzahlJahre(5);
        Settings().setGridInLists(false);
    }

    // One QSO; fields not given keep the fixture's defaults (DL1ABC, 01.03.2000 12:00, 7 MHz,
    // SSB, no locator, no zones).
    qint64 qso(std::initializer_list<std::pair<const char *, DbValue>> fields) const
    {
        const qint64 id = db.insertQso();
        for (const auto &[name, value] : fields) {
            QString literal;
            if (value.isNull())
                literal = QStringLiteral("NULL");
            else if (qstrcmp(name, "Datum") == 0)
                literal = "'" + value.toDate().toString("yyyy-MM-dd") + "'";
            else
                literal = "'" + value.toString().replace("'", "''") + "'";
            db.exec(QString("UPDATE tblLogbuch SET %1 = %2 WHERE IndexLogbuch = %3")
                        .arg(QString::fromLatin1(name), literal)
                        .arg(id));
        }
        return id;
    }

    // QSOs from "call|locator" or "call|locator|dd.mm.yyyy|hh:nn:ss|frequency|mode" texts; a
    // locator "NULL" is Null.
    void qsos(const QStringList &descriptions) const
    {
        for (const QString &description : descriptions) {
            const QStringList p = description.split('|');
            const qint64 id = qso({{"CallRuft", p.value(0)}});
            auto set = [&](const char *field, const QString &value) {
                if (value.isEmpty())
                    return;
                const QString literal =
                    value == "NULL" ? QString("NULL")
                    : qstrcmp(field, "Datum") == 0
                        ? "'" + QDate::fromString(value, "dd.MM.yyyy").toString("yyyy-MM-dd") + "'"
                        : "'" + QString(value).replace("'", "''") + "'";
                db.exec(QString("UPDATE tblLogbuch SET %1 = %2 WHERE IndexLogbuch = %3")
                            .arg(QString::fromLatin1(field), literal)
                            .arg(id));
            };
            if (p.size() > 1 && p[1].isEmpty())
                db.exec(QString("UPDATE tblLogbuch SET Locator = '' WHERE IndexLogbuch = %1").arg(id));
            set("Locator", p.value(1));
            set("Datum", p.value(2));
            set("Zeit", p.value(3));
            set("Frequenz", p.value(4));
            set("Betriebsart", p.value(5));
        }
    }

    // Picks an entry of a filter box as the user does (its list, then the pick signal).
    static void pick(QWidget *window, const char *box, const QString &entry)
    {
        auto *combo = window->findChild<QComboBox *>(box);
        const int index = combo->findText(entry);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};
