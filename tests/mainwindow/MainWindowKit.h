#pragma once
#include "FixtureDb.h"
#include "ScriptedResponder.h"

#include "logbook/clsVorgaben.h"
#include "mainwindow/frmMain.h"
#include "platform/core/Clock.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>

// A logbook with two own calls, one own DOK, locator, station and antenna, two frequencies,
// two modes and one catalogue DOK, the settings pointing at it, and a main window on top.
class MainWindowKit {
public:
    FixtureDb db;
    ScriptedResponder answers;
    qint64 call1 = 0, call2 = 0, dok1 = 0, locator1 = 0, station1 = 0, antenna1 = 0;
    QPointer<frmMain> window;

    // The UTC instant the tests run at (a local clock in another zone must not matter).
    static QDateTime Now() { return QDateTime(QDate(2026, 12, 14), QTime(13, 45, 30), Qt::UTC); }

    MainWindowKit()
    {
        call1 = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        call2 = db.insert("tblEigeneCalls", {{"EigenesCall", "DL9ZZZ"}});
        dok1 = db.insert("tblEigeneDoks", {{"Dok", "B-22"}});
        locator1 = db.insert("tblLocator", {{"Locator", "JO31AB"}});
        station1 = db.insert("tblStationen", {{"Station", "Empfänger A"}});
        antenna1 = db.insert("tblAntennen", {{"Antenne", "Langdraht"}});
        db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
        db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "SSB"}});
        db.insert("tblBetriebsarten", {{"Betriebsart", "CW"}});
        db.insert("tblDoks", {{"Dok", "B-01"}, {"Ortskenner", "Nordstadt"}});
        Settings().LoadOptionen();
        Settings().LoadBackup();
        Settings().setBackupOnEnd(false);
        db.usePathDB();
        NewQsoDefaults().setRufzeichen(qint32(call1));
        NewQsoDefaults().setDok(qint32(dok1));
        NewQsoDefaults().setLocator(qint32(locator1));
        NewQsoDefaults().setStation(qint32(station1));
        NewQsoDefaults().setAntenne(qint32(antenna1));
        NewQsoDefaults().setFrequenz("7 MHz");
        NewQsoDefaults().setBetriebsart("SSB");
        CurrentVorlage = "Tnx fer QSO";
        DialogMode = "Backup";
        SetClockOverride(Now());
    }

    ~MainWindowKit()
    {
        delete window.data();
        UtcDate.clear();
        UtcTime.clear();
    }

    // Loads and shows the main window, active, with the clock run once.
    frmMain *open()
    {
        window = new frmMain;
        window->show();
        QApplication::setActiveWindow(window);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        window->UtcTick();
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
    ListView *list(const QString &name) const { return get<ListView>(name); }
    QAction *item(const QString &name) const { return window->MenuItem(name); }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Gives a field the focus as the Tab key would.
    void enter(const QString &name) const { get<QWidget>(name)->setFocus(Qt::TabFocusReason); }
    // Replaces the text of a field by typing, then leaves it for another field.
    void type(const QString &name, const QString &value, const QString &next = "txtBemerkung2")
    {
        enter(name);
        text(name)->selectAll();
        if (value.isEmpty())
            text(name)->del();
        else
            QTest::keyClicks(text(name), value);
        enter(next);
    }
    void click(const QString &button) const { QTest::mouseClick(get<QAbstractButton>(button), Qt::LeftButton); }
    void pick(const QString &boxName, const QString &entry) const
    {
        QComboBox *combo = box(boxName);
        const int index = combo->findText(entry);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // The message texts shown since the last call.
    QStringList takeTexts()
    {
        QStringList texts;
        for (const MsgBoxCall &call : answers.boxes())
            texts << call.text;
        answers.clear();
        return texts;
    }

    DbValue stored(qint64 qsoNr, const QString &field) const
    {
        return db.scalar("SELECT " + field + " FROM tblLogbuch WHERE IndexLogbuch = " +
                         QString::number(qsoNr));
    }
    QString storedText(qint64 qsoNr, const QString &field) const
    {
        return stored(qsoNr, field).toStringOrEmpty();
    }
};
