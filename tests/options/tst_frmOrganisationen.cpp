#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/widgets/MsgBox.h"

#include "options/frmOrganisationen.h"
#include "options/frmOrganisationValue.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/ListView.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The organisations window and the points dialog of a QSO, on a fixture logbook.
class tst_frmOrganisationen : public QObject {
    Q_OBJECT

    struct World {
        FixtureDb db;
        ScriptedResponder answers;
        World()
        {
            Settings().LoadOptionen();
            db.usePathDB();
        }
        qint64 organisation(const DbValue &shortName, const DbValue &name)
        {
            return db.insert("tblOrganisationen",
                             {{"Organisation", shortName}, {"Organisationsname", name}});
        }
    };

    template <typename Window>
    struct Shown {
        QPointer<Window> window;
        Shown()
        {
            window = new Window;
            window->show();
            QApplication::setActiveWindow(window);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        }
        ~Shown() { delete window.data(); }
        template <typename T> T *get(const QString &name) const
        {
            T *control = window->template findChild<T *>(name);
            if (!control)
                qFatal("no control %s", qPrintable(name));
            return control;
        }
        QPushButton *button(const QString &name) const { return get<QPushButton>(name); }
        QLineEdit *text(const QString &name) const { return get<QLineEdit>(name); }
        void click(const QString &name) const
        {
            QTest::mouseClick(button(name), Qt::LeftButton);
        }
    };

    struct Window : Shown<frmOrganisationen> {
        ListView *list() const { return get<ListView>("LV"); }
        void clickRow(int row) const
        {
            ListView *lv = list();
            const QRect rect = lv->visualRect(lv->rows()->index(row, 0));
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rect.center());
        }
        int rowOf(const QString &shortName) const
        {
            for (int row = 0; row < list()->rowCount(); ++row)
                if (list()->cell(row, 0) == shortName)
                    return row;
            return -1;
        }
        QStringList shortNames() const
        {
            QStringList names;
            for (int row = 0; row < list()->rowCount(); ++row)
                names << list()->cell(row, 0);
            return names;
        }
        // Enabled controls as a text, for the state table.
        QString enabled() const
        {
            QStringList on;
            for (const char *name :
                 {"lblOrganisation", "lblOrganisationsname", "txtOrganisation",
                  "txtOrganisationsname", "btnOk", "btnAbbrechen", "btnNewOrg", "btnEditOrg",
                  "btnDeleteOrg", "btnClose", "LV"})
                if (get<QWidget>(name)->isEnabled())
                    on << name;
            return on.join(' ');
        }
    };

    struct PointsDialog : Shown<frmOrganisationValue> {
        QComboBox *box() const { return get<QComboBox>("cbOrganisation"); }
        void choose(const QString &text) const { box()->setCurrentIndex(box()->findText(text)); }
    };

    static QString RegularFilePath(QTemporaryDir &dir)
    {
        QFile file(dir.path() + "/Datei");
        file.open(QIODevice::WriteOnly);
        file.close();
        return dir.path() + "/Datei/Murvex.mdb";
    }

private slots:
    void init()
    {
        DialogResult = false;
        DialogMode = "OrganisationValueNew";
        SelectedQsoNr = 0;
    }
    void cleanup() { SetHelpHandler(nullptr); }

    // ---- the organisations window ----

    void emptyTableShowsTheInfoItem()
    {
        World w;
        Window win;
        QCOMPARE(win.window->windowTitle(), QString("Amateurfunk-Organisationen"));
        QCOMPARE(win.window->size(), QSize(Twips(6735), Twips(4455)));
        QCOMPARE(win.list()->rowCount(), 1);
        QCOMPARE(win.list()->cell(0, 0), QString("Keine Daten gefunden !!!"));
        win.clickRow(0);
        QVERIFY(!win.button("btnEditOrg")->isEnabled());
        QVERIFY(!win.button("btnDeleteOrg")->isEnabled());
        for (const char *name : {"btnOk", "btnAbbrechen", "btnNewOrg", "btnEditOrg",
                                 "btnDeleteOrg", "btnClose"})
            QVERIFY(!win.button(name)->isDefault() && !win.button(name)->autoDefault());
    }

    // The idle and the edit state, and the Ok rule: both fields hold text (blanks count).
    void statesAndOkRule()
    {
        World w;
        w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        Window win;
        const QString idle = "btnNewOrg btnClose LV";
        QCOMPARE(win.enabled(), idle);
        QCOMPARE(QApplication::focusWidget(), win.button("btnClose"));
        win.clickRow(0);
        QCOMPARE(win.enabled(), QString("btnNewOrg btnEditOrg btnDeleteOrg btnClose LV"));

        win.click("btnNewOrg");
        const QString editing =
            "lblOrganisation lblOrganisationsname txtOrganisation txtOrganisationsname "
            "btnAbbrechen";
        QCOMPARE(win.enabled(), editing);
        QCOMPARE(win.button("btnOk")->text(), QString("Einfügen"));
        QCOMPARE(QApplication::focusWidget(), win.text("txtOrganisation"));
        QVERIFY(win.text("txtOrganisation")->text().isEmpty());
        win.text("txtOrganisation")->setText(" ");
        QVERIFY(!win.button("btnOk")->isEnabled());
        win.text("txtOrganisationsname")->setText(" ");
        QVERIFY(win.button("btnOk")->isEnabled());
        win.text("txtOrganisation")->clear();
        QVERIFY(!win.button("btnOk")->isEnabled());

        // Abbrechen: the fields emptied, idle, nothing written; the list must be clicked
        // again before a change.
        win.click("btnAbbrechen");
        QCOMPARE(win.enabled(), idle);
        QVERIFY(win.text("txtOrganisationsname")->text().isEmpty());
        QCOMPARE(w.db.count("tblOrganisationen"), 1L);
        // Ok keeps the word of the last edit while it is disabled.
        QCOMPARE(win.button("btnOk")->text(), QString("Einfügen"));
    }

    // Insert, change and delete, each followed by the list as it is stored.
    void insertChangeDelete()
    {
        World w;
        w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        Window win;
        win.click("btnNewOrg");
        const QString odd = QString::fromUtf8("Ö'sterr. \"50%\" *Club*");
        QTest::keyClicks(win.text("txtOrganisation"), "AGCW");
        win.text("txtOrganisationsname")->setText(odd);
        win.click("btnOk");
        QCOMPARE(w.db.count("tblOrganisationen"), 2L);
        QCOMPARE(w.db.scalar("SELECT Organisationsname FROM tblOrganisationen WHERE "
                             "Organisation = 'AGCW'"),
                 DbValue(odd));
        QCOMPARE(win.shortNames(), (QStringList{"AGCW", "DARC"}));
        QCOMPARE(win.list()->cell(0, 1), odd);
        QVERIFY(win.text("txtOrganisation")->text().isEmpty());
        QVERIFY(!win.button("btnOk")->isEnabled());

        // Change: the fields show the organisation, Ok writes them.
        win.clickRow(win.rowOf("DARC"));
        win.click("btnEditOrg");
        QCOMPARE(win.button("btnOk")->text(), QString("Ändern"));
        QCOMPARE(win.text("txtOrganisation")->text(), QString("DARC"));
        QCOMPARE(win.text("txtOrganisationsname")->text(), QString("Deutscher Amateur-Radio-Club"));
        win.text("txtOrganisation")->setText("DARC e.V.");
        win.click("btnOk");
        QCOMPARE(w.db.count("tblOrganisationen"), 2L);
        QCOMPARE(win.shortNames(), (QStringList{"AGCW", "DARC e.V."}));
        QVERIFY(!win.button("btnEditOrg")->isEnabled());

        // Delete: the delete state is the confirmation.
        win.clickRow(win.rowOf("AGCW"));
        win.click("btnDeleteOrg");
        QCOMPARE(win.button("btnOk")->text(), QString("Löschen"));
        QCOMPARE(win.text("txtOrganisation")->text(), QString("AGCW"));
        win.click("btnOk");
        QCOMPARE(w.db.count("tblOrganisationen"), 1L);
        QCOMPARE(win.shortNames(), QStringList{"DARC e.V."});
        QCOMPARE(w.answers.boxes().size(), 0);

        // A double click goes straight to the change state.
        const QRect rect = win.list()->visualRect(win.list()->rows()->index(0, 0));
        QTest::mouseClick(win.list()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(win.list()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(win.button("btnOk")->text(), QString("Ändern"));
        QVERIFY(win.text("txtOrganisation")->isEnabled());
    }

    void deleteOfAnOrganisationInUseIsRefused()
    {
        World w;
        const qint64 agcw = w.organisation("AGCW", "Telegrafie-Gruppe");
        // Also a row of a QSO deleted since keeps the organisation.
        w.db.insert("tblOrganisationenPunkte", {{"IndexLogbuch", 999}, {"IndexOrganisation", agcw},
                                                {"Punkte", "3"}});
        Window win;
        win.clickRow(0);
        win.click("btnDeleteOrg");
        w.answers.queue(Vb::OK);
        win.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString::fromUtf8("Diese Organisation kann nicht gelöscht werden,\r\nda sie "
                                   "noch benötigt wird !!!"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Exclamation));
        QCOMPARE(win.shortNames(), QStringList{"AGCW"});
        QCOMPARE(win.enabled(), QString("btnNewOrg btnClose LV"));
        QCOMPARE(w.db.count("tblOrganisationen"), 1L);
    }

    // An organisation deleted elsewhere since the list was filled: the object's message, and
    // the window stays idle with the list as it is now.
    void vanishedOrganisation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("change") << "btnEditOrg";
        QTest::newRow("delete") << "btnDeleteOrg";
    }
    void vanishedOrganisation()
    {
        QFETCH(QString, button);
        World w;
        const qint64 agcw = w.organisation("AGCW", "Telegrafie-Gruppe");
        w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        Window win;
        win.clickRow(win.rowOf("AGCW"));
        w.db.exec(QString("DELETE FROM tblOrganisationen WHERE IndexOrganisation = %1").arg(agcw));
        w.answers.queue(Vb::OK);
        win.click(button);
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(w.answers.boxes()[0].title, QString("clsAfuOrganisationen - Load"));
        QCOMPARE(win.enabled(), QString("btnNewOrg btnClose LV"));
        QCOMPARE(win.shortNames(), QStringList{"DARC"});
        QVERIFY(win.text("txtOrganisation")->text().isEmpty());
    }

    // Escape closes only the idle window; the close box discards an edit.
    void escapeAndCloseBox()
    {
        World w;
        {
            Window win;
            win.click("btnNewOrg");
            win.text("txtOrganisation")->setText("AGCW");
            QTest::keyClick(win.text("txtOrganisation"), Qt::Key_Escape);
            QVERIFY(win.window->isVisible());
            QVERIFY(win.text("txtOrganisation")->isEnabled());
            win.click("btnAbbrechen");
            QTest::keyClick(win.window, Qt::Key_Escape);
            QVERIFY(!win.window->isVisible());
        }
        {
            Window win;
            win.click("btnNewOrg");
            win.text("txtOrganisation")->setText("AGCW");
            win.text("txtOrganisationsname")->setText("Gruppe");
            win.window->close();
            QVERIFY(!win.window->isVisible());
        }
        QCOMPARE(w.db.count("tblOrganisationen"), 0L);
    }

    // The first click on the first heading sorts descending, the next ascending.
    void headingClick()
    {
        World w;
        for (const char *name : {"DARC", "AGCW", "VFDB"})
            w.organisation(name, "Verband");
        Window win;
        QCOMPARE(win.shortNames(), (QStringList{"AGCW", "DARC", "VFDB"}));
        QHeaderView *header = win.list()->header();
        const QPoint first(header->sectionViewportPosition(0) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(win.shortNames(), (QStringList{"VFDB", "DARC", "AGCW"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(win.shortNames(), (QStringList{"AGCW", "DARC", "VFDB"}));
    }

    void helpTopic()
    {
        World w;
        QList<int> topics;
        SetHelpHandler([&](const HelpCall &call) { topics << call.topic; });
        Window win;
        QTest::keyClick(win.window, Qt::Key_F1);
        QCOMPARE(topics, QList<int>{310});
    }

    // ---- the points dialog ----

    void pointsDialogAtLoad()
    {
        World w;
        const qint64 darc = w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        const qint64 oevsv = w.organisation(QString::fromUtf8("ÖVSV"), "Österreich");
        const qint64 agcw = w.organisation("agcw", "Telegrafie");
        const qint64 bare = w.organisation("B", DbValue::Null());
        PointsDialog d;
        QCOMPARE(d.window->windowTitle(), QString("Neue Punkte / Mitgliedsnr. notieren"));
        // Wide enough for the whole caption beside a title bar's buttons, the controls
        // centred as they were.
        QCOMPARE(d.window->height(), Twips(1785));
        QVERIFY(d.window->width() >= Twips(4440));
        QVERIFY(d.window->width() >= TitleWidth(d.window->windowTitle()));
        const int shift = (d.window->width() - Twips(4440)) / 2;
        QCOMPARE(d.button("btnOk")->geometry().topLeft(), QPoint(Twips(840) + shift, Twips(1320)));
        QVERIFY(!(d.window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                                             | Qt::WindowSystemMenuHint)));
        QCOMPARE(d.text("txtPunkte")->text(), QString("0"));
        QCOMPARE(d.text("txtMitgliedsnr")->text(), QString());
        QCOMPARE(d.box()->currentIndex(), -1);
        QVERIFY(d.button("btnOk")->isDefault());
        const QStringList texts = {"agcw - Telegrafie", "B - ", "DARC - Deutscher Amateur-Radio-Club",
                                   QString::fromUtf8("ÖVSV - Österreich")};
        const QList<qint64> ids = {agcw, bare, darc, oevsv};
        QCOMPARE(d.box()->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(d.box()->itemText(i), texts[i]);
            QCOMPARE(d.box()->itemData(i).toLongLong(), ids[i]);
        }
    }

    // Every confirmation adds one row for the QSO, also a second one for the same
    // organisation.
    void okAddsOneRowEachTime()
    {
        World w;
        const qint64 darc = w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        SelectedQsoNr = 42;
        for (int i = 0; i < 2; ++i) {
            PointsDialog d;
            d.choose("DARC - Deutscher Amateur-Radio-Club");
            d.text("txtMitgliedsnr")->setText(" M-'7%' ");
            QTest::keyClick(d.text("txtPunkte"), Qt::Key_Return);
            QCOMPARE(DialogResult, true);
            QVERIFY(!d.window->isVisible());
            DialogResult = false;
        }
        QCOMPARE(w.db.count("tblOrganisationenPunkte"), 2L);
        QCOMPARE(w.db.count("tblOrganisationenPunkte",
                            QString("IndexLogbuch = 42 AND IndexOrganisation = %1 AND "
                                    "Mitgliedsnr = ' M-''7%'' ' AND Punkte = '0'")
                                .arg(darc)),
                 2L);
    }

    void points_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("blanks around") << " 7 " << "7";
        QTest::newRow("leading zeros") << "007" << "7";
        QTest::newRow("largest") << "2147483647" << "2147483647";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("negative") << "-1" << "";
        QTest::newRow("fraction") << "2,5" << "";
        QTest::newRow("too large") << "99999999999" << "";
        QTest::newRow("blanks inside") << "1 2" << "";
    }
    void points()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        World w;
        w.organisation("DARC", "Verband");
        SelectedQsoNr = 7;
        PointsDialog d;
        d.choose("DARC - Verband");
        d.text("txtPunkte")->setText(typed);
        if (stored.isEmpty())
            w.answers.queue(Vb::OK);
        d.click("btnOk");
        if (stored.isEmpty()) {
            QCOMPARE(w.answers.boxes().size(), 1);
            QCOMPARE(w.answers.boxes()[0].text,
                     QString::fromUtf8("Sie müssen bei Punkte eine ganze Zahl eingeben !!!"));
            QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Information));
            QCOMPARE(w.answers.boxes()[0].title, QString("Murvex"));
            QCOMPARE(QApplication::focusWidget(), d.text("txtPunkte"));
            QVERIFY(d.window->isVisible());
            QCOMPARE(DialogResult, false);
            QCOMPARE(w.db.count("tblOrganisationenPunkte"), 0L);
        } else {
            QCOMPARE(DialogResult, true);
            QCOMPARE(w.db.scalar("SELECT Punkte FROM tblOrganisationenPunkte"), DbValue(stored));
        }
    }

    void noOrganisationChosen()
    {
        World w;
        w.organisation("DARC", "Verband");
        PointsDialog d;
        w.answers.queue(Vb::OK);
        d.click("btnOk");
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString::fromUtf8("Sie müssen eine Organisation auswählen !!!"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(QApplication::focusWidget(), d.box());
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.db.count("tblOrganisationenPunkte"), 0L);
    }

    // A database that cannot be opened: the error box, nothing stored, the dialog open with
    // its entries; at load the box stays empty after the same box.
    void databaseErrors()
    {
        World w;
        w.organisation("DARC", "Verband");
        QTemporaryDir dir;
        {
            PointsDialog d;
            Settings().setRunPathDB(RegularFilePath(dir));
            d.choose("DARC - Verband");
            d.text("txtMitgliedsnr")->setText("123");
            w.answers.queue(Vb::OK);
            DialogResult = true;
            d.click("btnOk");
            QCOMPARE(w.answers.boxes().size(), 1);
            QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
            QCOMPARE(w.answers.boxes()[0].title, QString("Murvex"));
            QVERIFY(QRegularExpression("^\\d+, \\S").match(w.answers.boxes()[0].text).hasMatch());
            QVERIFY(d.window->isVisible());
            QCOMPARE(DialogResult, false);
            QCOMPARE(d.text("txtMitgliedsnr")->text(), QString("123"));
            QCOMPARE(d.box()->currentText(), QString("DARC - Verband"));
        }
        w.answers.clear();
        w.answers.queue(Vb::OK);
        PointsDialog d;
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(d.box()->count(), 0);
        QCOMPARE(w.db.count("tblOrganisationenPunkte"), 0L);
    }

    void cancelling_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("window manager") << "close";
    }
    void cancelling()
    {
        QFETCH(QString, how);
        World w;
        w.organisation("DARC", "Verband");
        PointsDialog d;
        d.choose("DARC - Verband");
        DialogResult = true;
        if (how == "button")
            d.click("btnAbbrechen");
        else if (how == "escape")
            QTest::keyClick(d.text("txtPunkte"), Qt::Key_Escape);
        else
            d.window->close();
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.db.count("tblOrganisationenPunkte"), 0L);
    }

    // Every caption fits. With MURVEX_SCREENSHOT set to a folder, both windows stay on screen
    // a moment and are saved there as pictures.
    void captionsFit()
    {
        World w;
        w.organisation("DARC", "Deutscher Amateur-Radio-Club");
        w.organisation("AGCW", "Arbeitsgemeinschaft Telegrafie");
        const QString folder = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        auto check = [&](QWidget *window, const QString &name) {
            for (QLabel *label : window->findChildren<QLabel *>())
                QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                         qPrintable(label->text() + " is cut off"));
            for (QPushButton *button : window->findChildren<QPushButton *>())
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&'))
                             < button->width(),
                         qPrintable(button->text() + " is cut off"));
            if (!folder.isEmpty()) {
                QTest::qWait(2500);
                window->grab().save(folder + "/" + name + ".png");
            }
        };
        {
            Window win;
            win.clickRow(0);
            check(win.window, "frmOrganisationen");
        }
        PointsDialog d;
        d.choose("DARC - Deutscher Amateur-Radio-Club");
        check(d.window, "frmOrganisationValue");
    }
};
MURVEX_TEST(tst_frmOrganisationen)
#include "tst_frmOrganisationen.moc"
