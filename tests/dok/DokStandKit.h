#pragma once
#include "DokKit.h"

#include "dok/frmDokStand.h"
#include "platform/widgets/ListView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

// The logbook behind the DOK award status tests. District B holds B-01, B-07 and the
// malformed B-00 and B-A1; the special district 22 holds B-09 and Z-05. QSOs of district B:
//  DL1A B-07 confirmed "B" on 14 MHz CW in 2023; DL1B b-7 confirmed "D"; DL1C B-7 unconfirmed;
//  OH1X b-01 confirmed (foreign); DL1D B-12 confirmed (no catalogue row); DL1E B-A1 confirmed
//  (no number); DL1F B-09 confirmed (special district's code).
struct DokStandWorld : DokWorld {
    qint64 dl1a = 0, dl1b = 0, dl1c = 0, oh1x = 0, dl1d = 0, dl1e = 0, dl1f = 0;

    DokStandWorld()
    {
        db.exec("DELETE FROM tblDoks;");
        dok("B-01", "Nürnberg", 2);
        dok("B-07", "Erlangen", 2);
        dok("B-00", "Null", 2);
        dok("B-A1", "Ohne Nummer", 2);
        dok("B-09", "Sonder-B", 22);
        dok("Z-05", "Sonder-Z", 22);
        dok("A-01", "Karlsruhe", 1);
        for (const char *f : {"7 MHz", "14 MHz"})
            db.insert("tblFrequenzen", {{"Frequenz", f}});
        for (const char *m : {"SSB", "CW"})
            db.insert("tblBetriebsarten", {{"Betriebsart", m}});
        dl1a = qso("DL1A", "B-07", "B", "14 MHz", "CW", "01.06.2023");
        dl1b = qso("DL1B", "b-7", "D");
        dl1c = qso("DL1C", "B-7", "N");
        oh1x = qso("OH1X", "b-01", "B");
        dl1d = qso("DL1D", "B-12", "B");
        dl1e = qso("DL1E", "B-A1", "B");
        dl1f = qso("DL1F", "B-09", "B");
        Settings().setAnzahlJahre(3);
    }
    qint64 qso(const char *call, const char *dok, const char *qslAn,
               const char *frequenz = "7 MHz", const char *mode = "SSB",
               const char *datum = "01.03.2024") const
    {
        return db.insertQso({{"CallRuft", call}, {"Dok", dok}, {"QslAn", qslAn},
                             {"Frequenz", frequenz}, {"Betriebsart", mode}, {"Datum", datum}});
    }
};

// The window and its controls.
struct DokStandWindow {
    frmDokStand form;
    QComboBox *cbDistrikt, *cbJahr, *cbFrequenz, *cbBetriebsart;
    QTabBar *TabStrip;
    ListView *LV;
    QLabel *lblVorhandeneDok, *lblAnzahlDok, *lblAnzahlQso, *lblSelectDok;

    DokStandWindow()
        : cbDistrikt(form.findChild<QComboBox *>("cbDistrikt")),
          cbJahr(form.findChild<QComboBox *>("cbJahr")),
          cbFrequenz(form.findChild<QComboBox *>("cbFrequenz")),
          cbBetriebsart(form.findChild<QComboBox *>("cbBetriebsart")),
          TabStrip(form.findChild<QTabBar *>("TabStrip")),
          LV(form.findChild<ListView *>("LV")),
          lblVorhandeneDok(form.findChild<QLabel *>("lblVorhandeneDok")),
          lblAnzahlDok(form.findChild<QLabel *>("lblAnzahlDok")),
          lblAnzahlQso(form.findChild<QLabel *>("lblAnzahlQso")),
          lblSelectDok(form.findChild<QLabel *>("lblSelectDok"))
    {
    }
    void show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    }
    QPushButton *button(int i) const
    {
        return form.findChild<QPushButton *>(QStringLiteral("btnDok_%1").arg(i));
    }
    // A pick of the user: the entry chosen and the box's pick reported.
    static void Pick(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void PickText(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        Pick(box, index);
    }
    void pickDistrict(const QString &letter)
    {
        for (int i = 0; i < cbDistrikt->count(); ++i)
            if (cbDistrikt->itemText(i).startsWith(letter + " - "))
                return Pick(cbDistrikt, i);
        QFAIL("no such district");
    }
    // "index:bold" of the visible buttons and "(index:bold)" of hidden bold ones.
    QString buttons() const
    {
        QStringList shown;
        for (int i = 0; i < 100; ++i) {
            QPushButton *b = button(i);
            const bool bold = b->font().bold();
            if (!b->isHidden())
                shown << QString("%1%2").arg(i).arg(bold ? "*" : "");
            else if (bold)
                shown << QString("(%1*)").arg(i);
        }
        return shown.join(' ');
    }
    QString counts() const
    {
        return lblVorhandeneDok->text() + "/" + lblAnzahlDok->text() + "/" + lblAnzahlQso->text();
    }
    QStringList listedCalls() const
    {
        QStringList calls;
        for (int i = 0; i < LV->rowCount(); ++i)
            calls << LV->cell(i, 0);
        return calls;
    }
};
