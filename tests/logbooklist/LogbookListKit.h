#pragma once
#include "FixtureDb.h"
#include "ScriptedResponder.h"

#include "logbooklist/frmLogbuch.h"
#include "platform/core/Clock.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

// A small logbook with the cases the selection must tell apart, the settings pointing at it,
// and a logbook list window on top.
//
// The QSOs (named): "abc" DL1ABC 01.03.2020 12:00:00, 7 MHz SSB, DOK A-01, OP O'Brien, QTH
// KÖLN, remarks "100% sicher" / "a_b", sent B, received D with dates; "dk" DK2XY 02.03.2020
// 00:00:00, 14 MHz CW, DOK a-02, remarks "100 Prozent" / "ab", sent S; "zz" DL9ZZ 31.12.2020
// 23:59:59, DOK B-01, QTH "Bonn", sent N; "ea" EA8AA 15.06.2021 with an empty sent status and
// the DOK "A[1"; "null" with no value in any field that the list takes without a test.
class LogbookListKit {
public:
    FixtureDb db;
    ScriptedResponder answers;
    QHash<QString, qint64> qso;
    QPointer<frmLogbuch> window;

    // Local and UTC instant of the tests (the zone of the machine must not matter).
    static QDateTime Now() { return QDateTime(QDate(2026, 12, 14), QTime(13, 45, 30), Qt::UTC); }

    LogbookListKit()
    {
        db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
        db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "SSB"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "CW"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "AM"}});
        qso["abc"] = db.insertQso({{"CallRuft", "DL1ABC"}, {"QslVia", "DL0QSL"},
                                   {"Datum", "01.03.2020"}, {"Zeit", "12:00:00"},
                                   {"Dok", "A-01"}, {"Locator", "JO31AB"}, {"CqZone", "14"},
                                   {"ItuZone", "28"}, {"CallRuftOp", "O'Brien"},
                                   {"CallRuftQth", "KÖLN"}, {"Bemerkung1", "100% sicher"},
                                   {"Bemerkung2", "a_b"}, {"QslAb", "B"}, {"QslAn", "D"},
                                   {"DatumQslAb", "05.03.2020"}, {"DatumQslAn", "10.04.2020"}});
        qso["dk"] = db.insertQso({{"CallRuft", "DK2XY"}, {"Datum", "02.03.2020"},
                                  {"Zeit", "00:00:00"}, {"Frequenz", "14 MHz"},
                                  {"Betriebsart", "CW"}, {"Dok", "a-02"}, {"Locator", "JO40"},
                                  {"CqZone", "5"}, {"ItuZone", "28"}, {"CallRuftOp", "Hans"},
                                  {"CallRuftQth", "Köln-Süd"}, {"Bemerkung1", "100 Prozent"},
                                  {"Bemerkung2", "ab"}, {"QslAb", "S"}});
        qso["zz"] = db.insertQso({{"CallRuft", "DL9ZZ"}, {"Datum", "31.12.2020"},
                                  {"Zeit", "23:59:59"}, {"Dok", "B-01"}, {"CallRuftQth", "Bonn"},
                                  {"QslAb", "N"}});
        qso["ea"] = db.insertQso({{"CallRuft", "EA8AA"}, {"Datum", "15.06.2021"},
                                  {"Zeit", "08:30:00"}, {"Dok", "A[1"}, {"QslAb", ""}});
        qso["null"] = db.insertQso({{"CallRuft", DbValue()}, {"QslVia", DbValue()},
                                    {"Datum", DbValue()}, {"Zeit", DbValue()},
                                    {"Frequenz", DbValue()}, {"Betriebsart", DbValue()},
                                    {"Rapport", DbValue()}, {"CallVerkehrtMit", DbValue()},
                                    {"QslAb", DbValue()}, {"QslAn", DbValue()},
                                    {"CallRuftOp", DbValue()}, {"CallRuftQth", DbValue()},
                                    {"Bemerkung1", DbValue()}, {"Bemerkung2", DbValue()},
                                    {"Dok", DbValue()}, {"Locator", DbValue()},
                                    {"CqZone", DbValue()}, {"ItuZone", DbValue()}});
        Settings().LoadOptionen();
        db.usePathDB();
        SetClockOverride(Now());
        DialogMode = "StandardAnsicht";
    }

    ~LogbookListKit() { delete window.data(); }

    frmLogbuch *open(const QString &mode = "StandardAnsicht")
    {
        DialogMode = mode;
        window = new frmLogbuch;
        window->show();
        QApplication::setActiveWindow(window);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        return window;
    }

    template <typename T> T *get(const QString &name) const
    {
        T *control = window->findChild<T *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QLineEdit *text(const QString &name) const { return get<QLineEdit>(name); }
    QComboBox *box(const QString &name) const { return get<QComboBox>(name); }
    ListView *list() const { return get<ListView>("LV"); }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Shows the page of a control, as the user turns to its tab.
    void showPageOf(QWidget *control) const
    {
        auto *tabs = get<QTabBar>("TabStrip");
        for (int page = 0; page < 4; ++page)
            if (get<QWidget>(QStringLiteral("picBox_%1").arg(page))->isAncestorOf(control))
                tabs->setCurrentIndex(page);
    }
    void enter(const QString &name) const
    {
        QWidget *control = get<QWidget>(name);
        showPageOf(control);
        control->setFocus(Qt::TabFocusReason);
    }
    // Replaces a field's text by typing and leaves the field for `next`.
    void type(const QString &name, const QString &value, const QString &next = "txtBemerkung2")
    {
        enter(name);
        text(name)->selectAll();
        text(name)->del();
        QTest::keyClicks(text(name), value);
        enter(next);
    }
    // Types into a combo box's edit field.
    void typeInBox(const QString &name, const QString &value)
    {
        QComboBox *combo = box(name);
        showPageOf(combo);
        combo->setFocus(Qt::TabFocusReason);
        combo->lineEdit()->selectAll();
        combo->lineEdit()->del();
        QTest::keyClicks(combo->lineEdit(), value);
    }
    void pick(const QString &name, const QString &entry) const
    {
        QComboBox *combo = box(name);
        const int index = combo->findText(entry);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void click(const QString &button) const
    {
        auto *b = get<QAbstractButton>(button);
        showPageOf(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Ticks exactly the given output fields (positions).
    void tickOnly(const QList<int> &fields) const
    {
        auto *list = get<QListWidget>("lstAusgabefelder");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(fields.contains(i) ? Qt::Checked : Qt::Unchecked);
    }

    // The QSO numbers in the list, in the order shown.
    QList<qint64> listed() const
    {
        QList<qint64> numbers;
        for (int row = 0; row < list()->rowCount(); ++row)
            if (list()->rowKey(row).startsWith("IL"))
                numbers << list()->rowKey(row).mid(2).toLongLong();
        return numbers;
    }
    QList<qint64> numbers(const QStringList &names) const
    {
        QList<qint64> result;
        for (const QString &name : names)
            result << qso.value(name);
        return result;
    }
    // The texts of one column by its heading, in the order shown.
    QStringList column(const QString &heading) const
    {
        int position = -1;
        for (int c = 0; c < list()->columnCount(); ++c)
            if (list()->column(c).caption == heading)
                position = c;
        QStringList cells;
        for (int row = 0; position >= 0 && row < list()->rowCount(); ++row)
            cells << list()->cell(row, position);
        return cells;
    }
    QStringList takeTexts()
    {
        QStringList texts;
        for (const MsgBoxCall &call : answers.boxes())
            texts << call.text;
        answers.clear();
        return texts;
    }
};
