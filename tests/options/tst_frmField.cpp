#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "options/frmField.h"
#include "options/MasterDataRows.h"
#include "platform/db/SqlText.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The one-line field dialog in all its modes, on a fixture logbook that holds one row of
// every subject.
class tst_frmField : public QObject {
    Q_OBJECT

    struct World {
        FixtureDb db;
        ScriptedResponder answers;
        qint64 call = 0, dok = 0, locator = 0, station = 0, antenna = 0, note = 0;
        World()
        {
            call = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
            dok = db.insert("tblEigeneDoks", {{"Dok", "B-22"}});
            locator = db.insert("tblLocator", {{"Locator", "JO31AB"}});
            station = db.insert("tblStationen", {{"Station", "Empfänger A"}});
            antenna = db.insert("tblAntennen", {{"Antenne", "Langdraht"}});
            note = db.insert("tblMerkzettel", {{"Info", "QSL an DL1ABC"}});
            Settings().LoadOptionen();
            db.usePathDB();
        }
        qint64 keyOf(const QString &table) const
        {
            static const QHash<QString, qint64 World::*> keys = {
                {"tblEigeneCalls", &World::call}, {"tblEigeneDoks", &World::dok},
                {"tblLocator", &World::locator}, {"tblStationen", &World::station},
                {"tblAntennen", &World::antenna}, {"tblMerkzettel", &World::note}};
            return this->*keys.value(table);
        }
    };

    // The dialog shown and active, as the modal showing would leave it.
    struct Dialog {
        QPointer<frmField> window;
        Dialog()
        {
            window = new frmField;
            window->show();
            QApplication::setActiveWindow(window);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
        }
        ~Dialog() { delete window.data(); }
        QLineEdit *text() const { return window->findChild<QLineEdit *>("txtText"); }
        QLabel *prompt() const { return window->findChild<QLabel *>("lblText"); }
        QPushButton *ok() const { return window->findChild<QPushButton *>("btnOk"); }
        QPushButton *cancel() const { return window->findChild<QPushButton *>("btnAbbrechen"); }
        void type(const QString &value) const
        {
            text()->setFocus();
            text()->selectAll();
            if (value.isEmpty())
                text()->del();
            // Key events carry Latin-1 only: other characters go in as the input method would.
            for (const QChar c : value) {
                if (c.unicode() < 0x80)
                    QTest::keyClick(text(), c.toLatin1());
                else
                    text()->insert(QString(c));
            }
        }
        void clickOk() const { QTest::mouseClick(ok(), Qt::LeftButton); }
    };

    static QString keyField(const QString &table)
    {
        static const QHash<QString, QString> keys = {
            {"tblEigeneCalls", "IndexEigenesCall"}, {"tblEigeneDoks", "IndexDok"},
            {"tblLocator", "IndexLocator"}, {"tblStationen", "IndexStation"},
            {"tblAntennen", "IndexAntenne"}, {"tblMerkzettel", "InfoId"}};
        return keys.value(table);
    }
    static QString textField(const QString &table)
    {
        static const QHash<QString, QString> fields = {
            {"tblEigeneCalls", "EigenesCall"}, {"tblEigeneDoks", "Dok"},
            {"tblLocator", "Locator"}, {"tblStationen", "Station"},
            {"tblAntennen", "Antenne"}, {"tblMerkzettel", "Info"}};
        return fields.value(table);
    }
    static qint32 &sharedKey(const QString &table)
    {
        return table == "tblMerkzettel" ? SelectedInfoId : SelectedId;
    }

private slots:
    void init()
    {
        DialogResult = false;
        CurrentVorlage = "Tnx fer QSO";
    }

    void layout()
    {
        World w;
        DialogMode = "NewCall";
        Dialog d;
        QCOMPARE(d.window->size(), QSize(Twips(4455), Twips(1200)));
        QVERIFY(!(d.window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.window->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(d.window->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(d.window->minimumSize(), d.window->maximumSize());
        QCOMPARE(d.text()->geometry(), QRect(Twips(120), Twips(360), Twips(4215), Twips(285)));
        QCOMPARE(d.prompt()->geometry(), QRect(Twips(120), Twips(120), Twips(4215), Twips(255)));
        QCOMPARE(d.ok()->text(), QString("&Ok"));
        QCOMPARE(d.cancel()->text(), QString("&Abbrechen"));
        QVERIFY(d.ok()->isDefault());
        QCOMPARE(d.ok()->geometry(), QRect(Twips(840), Twips(720), Twips(1215), Twips(375)));
        QCOMPARE(d.cancel()->geometry(), QRect(Twips(2400), Twips(720), Twips(1215), Twips(375)));
    }

    // Each mode: what the dialog shows at load, and what its Ok stores and hands back.
    void modes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        auto row = [](const char *mode, const char *caption, const char *prompt,
                      const char *table, const char *field, const char *loaded,
                      const char *typed, const char *stored) {
            QTest::newRow(mode) << QString::fromUtf8(caption) << QString::fromUtf8(prompt)
                                << table << field << QString::fromUtf8(loaded)
                                << QString::fromUtf8(typed) << QString::fromUtf8(stored);
        };
        row("NewMerker", "Neue Notiz anlegen", "Notiz :", "tblMerkzettel", "Info", "",
            "Neue notiz", "Neue notiz");
        row("EditMerker", "Notiz ändern", "Notiz :", "tblMerkzettel", "Info", "QSL an DL1ABC",
            "qsl an dl1abc", "qsl an dl1abc");
        row("DeleteMerker", "Notiz löschen - Bestätigen", "Zu löschende Notiz :",
            "tblMerkzettel", "Info", "QSL an DL1ABC", "", "");
        row("Vorlage", "Vorlage für Bemerkung", "Vorlage für Bemerkung :", "", "",
            "Tnx fer QSO", "pse qsl", "pse qsl");
        row("NewCall", "Neues Eigenes Call anlegen", "Name des neuen Eigenen Calls :",
            "tblEigeneCalls", "EigenesCall", "", "dl1abc/p", "DL1ABC/p");
        row("EditCall", "Eigenes Call ändern", "Name des Eigenen Calls :", "tblEigeneCalls",
            "EigenesCall", "DE0XQZ", "de0xqz/mm", "DE0XQZ/mm");
        row("DeleteCall", "Eigenes Call löschen - Bestätigen",
            "Name des zu löschenden Eigenen Calls :", "tblEigeneCalls", "EigenesCall", "DE0XQZ",
            "", "");
        row("NewDok", "Neuen Eigenen Dok anlegen", "Name des neuen Eigenen Doks :",
            "tblEigeneDoks", "Dok", "", "f-01", "F-01");
        row("EditDok", "Eigenen Dok ändern", "Name des Eigenen Doks :", "tblEigeneDoks", "Dok",
            "B-22", "b-7", "B-7");
        row("DeleteDok", "Eigenen Dok löschen - Bestätigen", "Name des zu löschenden Eigenen Doks :",
            "tblEigeneDoks", "Dok", "B-22", "", "");
        row("NewLocator", "Neuen Eigenen Locator anlegen", "Name des neuen Eigenen Locators :",
            "tblLocator", "Locator", "", "jo40hc", "JO40HC");
        row("EditLocator", "Eigenen Locator ändern", "Name des Eigenen Locators :", "tblLocator",
            "Locator", "JO31AB", "jn58td", "JN58TD");
        row("DeleteLocator", "Eigenen Locator löschen - Bestätigen",
            "Name des zu löschenden Eigenen Locators :", "tblLocator", "Locator", "JO31AB", "", "");
        row("NewStation", "Neue Stationsbeschreibung anlegen", "Neue Stationsbeschreibung :",
            "tblStationen", "Station", "", "kleiner Empfänger", "kleiner Empfänger");
        row("EditStation", "Stationsbeschreibung ändern", "Stationsbeschreibung :",
            "tblStationen", "Station", "Empfänger A", "Empfänger b", "Empfänger b");
        row("DeleteStation", "Stationsbeschreibung löschen - Bestätigen",
            "Zu löschende Stationsbeschreibung :", "tblStationen", "Station", "Empfänger A", "",
            "");
        row("NewAntenne", "Neue Antenne anlegen", "Name der neuen Antenne :", "tblAntennen",
            "Antenne", "", "dipol", "dipol");
        row("EditAntenne", "Eigene Antenne ändern", "Name der Antenne :", "tblAntennen",
            "Antenne", "Langdraht", "langdraht 40 m", "langdraht 40 m");
        row("DeleteAntenne", "Antenne löschen - Bestätigen", "Name der zu löschenden Antenne :",
            "tblAntennen", "Antenne", "Langdraht", "", "");
    }
    void modes()
    {
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, loaded);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        World w;
        const QString mode = QString::fromUtf8(QTest::currentDataTag());
        const bool isNew = mode.startsWith("New");
        const bool isDelete = mode.startsWith("Delete");
        const bool isVorlage = mode == "Vorlage";
        const qint64 existing = isVorlage ? 0 : w.keyOf(table);
        // The key of the other subject kind must stay as it was.
        SelectedId = 0;
        SelectedInfoId = 0;
        if (!isVorlage)
            sharedKey(table) = isNew ? -5 : qint32(existing);
        const qint32 otherKey = -7;
        if (!isVorlage)
            (table == "tblMerkzettel" ? SelectedId : SelectedInfoId) = otherKey;

        DialogMode = mode;
        Dialog d;
        QCOMPARE(d.window->windowTitle(), caption);
        QCOMPARE(d.prompt()->text(), prompt);
        QCOMPARE(d.text()->text(), loaded);
        QCOMPARE(d.text()->isEnabled(), !isDelete);
        QCOMPARE(d.text()->isReadOnly(), isDelete);
        QCOMPARE(d.ok()->isEnabled(), !isNew);
        QCOMPARE(DialogResult, false);

        if (!isDelete)
            d.type(typed);
        d.clickOk();
        QCOMPARE(w.answers.boxes().size(), 0);
        QCOMPARE(DialogResult, true);
        QVERIFY(!d.window->isVisible());
        if (isVorlage) {
            QCOMPARE(CurrentVorlage, stored);
            return;
        }
        const QString key = keyField(table);
        if (isNew) {
            QCOMPARE(w.db.count(table), 2L);
            QVERIFY(sharedKey(table) > existing);
            QCOMPARE(w.db.scalar(QString("SELECT %1 FROM %2 WHERE %3 = %4")
                                     .arg(field, table, key).arg(sharedKey(table))),
                     DbValue(stored));
        } else if (isDelete) {
            QCOMPARE(w.db.count(table), 0L);
            QCOMPARE(sharedKey(table), qint32(existing));
        } else {
            QCOMPARE(w.db.count(table), 1L);
            QCOMPARE(w.db.scalar(QString("SELECT %1 FROM %2 WHERE %3 = %4")
                                     .arg(field, table, key).arg(existing)),
                     DbValue(stored));
            QCOMPARE(sharedKey(table), qint32(existing));
        }
        QCOMPARE(table == "tblMerkzettel" ? SelectedId : SelectedInfoId, otherKey);
        QCOMPARE(CurrentVorlage, QString("Tnx fer QSO"));
    }

    // Call signs, DOKs and locators take their form when the focus leaves the box, and Ok
    // applies the same rule when Enter confirms right after typing.
    void caseRules_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("formed");
        QTest::addColumn<QString>("table");
        QTest::newRow("call") << "NewCall" << "dl1abc/p" << "DL1ABC/p" << "tblEigeneCalls";
        QTest::newRow("call prefix") << "NewCall" << "ea8/dl1abc" << "EA8/DL1ABC" << "tblEigeneCalls";
        QTest::newRow("dok") << "NewDok" << "f-01" << "F-01" << "tblEigeneDoks";
        QTest::newRow("locator") << "EditLocator" << " jo31ab " << " JO31AB " << "tblLocator";
        QTest::newRow("station kept") << "NewStation" << "dl1abc/p" << "dl1abc/p" << "tblStationen";
        QTest::newRow("note kept") << "NewMerker" << "f-01" << "f-01" << "tblMerkzettel";
    }
    void caseRules()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(QString, formed);
        QFETCH(QString, table);
        for (const bool byEnter : {false, true}) {
            World w;
            SelectedId = qint32(w.locator);
            DialogMode = mode;
            Dialog d;
            d.type(typed);
            QCOMPARE(d.text()->text(), typed);
            if (byEnter) {
                QTest::keyClick(d.text(), Qt::Key_Return);
            } else {
                d.cancel()->setFocus();
                QCOMPARE(d.text()->text(), formed);
                d.clickOk();
            }
            QCOMPARE(DialogResult, true);
            QCOMPARE(d.text()->text(), formed);
            const qint32 key = table == "tblMerkzettel" ? SelectedInfoId : SelectedId;
            QCOMPARE(w.db.scalar(QString("SELECT %1 FROM %2 WHERE %3 = %4")
                                     .arg(textField(table), table, keyField(table)).arg(key)),
                     DbValue(formed));
        }
    }

    // A text of blanks cannot be confirmed in the New and Edit modes, by click or by Enter;
    // the template and a deletion can be confirmed whatever the text is.
    void blankTexts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("new blanks") << "NewAntenne" << "   " << false;
        QTest::newRow("new emptied") << "NewCall" << "" << false;
        QTest::newRow("edit blanks") << "EditStation" << "  " << false;
        QTest::newRow("edit emptied") << "EditMerker" << "" << false;
        QTest::newRow("vorlage empty") << "Vorlage" << "" << true;
        QTest::newRow("vorlage blanks") << "Vorlage" << "  " << true;
    }
    void blankTexts()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(bool, okEnabled);
        World w;
        SelectedId = qint32(w.station);
        SelectedInfoId = qint32(w.note);
        DialogMode = mode;
        Dialog d;
        d.type("x");
        QVERIFY(d.ok()->isEnabled());
        d.type(typed);
        QCOMPARE(d.ok()->isEnabled(), okEnabled);
        QTest::keyClick(d.text(), Qt::Key_Return);
        QCOMPARE(d.window->isVisible(), !okEnabled);
        QCOMPARE(DialogResult, okEnabled);
        QCOMPARE(w.db.count("tblAntennen"), 1L);
        QCOMPARE(w.db.count("tblEigeneCalls"), 1L);
        QCOMPARE(w.db.scalar("SELECT Station FROM tblStationen"), DbValue("Empfänger A"));
        QCOMPARE(w.db.scalar("SELECT Info FROM tblMerkzettel"), DbValue("QSL an DL1ABC"));
        if (mode == "Vorlage")
            QCOMPARE(CurrentVorlage, typed);
    }

    // A row with a blank text can still be deleted.
    void blankRowCanBeDeleted()
    {
        World w;
        SelectedId = qint32(w.db.insert("tblAntennen", {{"Antenne", "  "}}));
        DialogMode = "DeleteAntenne";
        Dialog d;
        QCOMPARE(d.text()->text(), QString("  "));
        QVERIFY(d.ok()->isEnabled());
        d.clickOk();
        QCOMPARE(DialogResult, true);
        QCOMPARE(w.db.count("tblAntennen"), 1L);
    }

    // Texts go into the fields as typed: blanks, quotes and wildcards stay, and the same text
    // twice gives two rows. A long note comes back whole.
    void textsStoredAsTyped()
    {
        World w;
        const QString odd = QString::fromUtf8("  O'Brien \"50%\" *?#[a] ");
        for (int i = 0; i < 2; ++i) {
            DialogMode = "NewStation";
            Dialog d;
            d.type(odd);
            d.clickOk();
            QCOMPARE(DialogResult, true);
            QCOMPARE(w.db.scalar(QString("SELECT Station FROM tblStationen WHERE IndexStation = %1")
                                     .arg(SelectedId)),
                     DbValue(odd));
        }
        QCOMPARE(w.db.count("tblStationen", "Station = " + SqlLiteral(odd)),
                 2L);

        QString note;
        for (int i = 0; note.size() < 2000; ++i)
            note += QString("Notiz %1 ä'%;").arg(i);
        note.truncate(2000);
        {
            DialogMode = "NewMerker";
            Dialog d;
            d.text()->setText(note);
            d.clickOk();
        }
        // The note just added is the one the next change works on.
        DialogMode = "EditMerker";
        Dialog d;
        QCOMPARE(d.text()->text(), note);
        QCOMPARE(d.text()->text().size(), 2000);
    }

    // A database that cannot be opened: the error box, nothing stored, nothing handed back,
    // and the dialog stays open with its text until Abbrechen.
    void databaseErrors_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("new") << "NewLocator";
        QTest::newRow("edit") << "EditLocator";
        QTest::newRow("delete") << "DeleteLocator";
        QTest::newRow("new note") << "NewMerker";
    }
    void databaseErrors()
    {
        QFETCH(QString, mode);
        World w;
        QTemporaryDir dir;
        const QString regularFile = dir.path() + "/Datei";
        QFile file(regularFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SelectedId = qint32(w.locator);
        SelectedInfoId = qint32(w.note);
        DialogMode = mode;
        Dialog d;
        Settings().setRunPathDB(regularFile + "/Murvex.mdb");
        if (!mode.startsWith("Delete"))
            d.type("jo99xx");
        w.answers.queue(Vb::OK);
        DialogResult = true;
        d.clickOk();
        QCOMPARE(w.answers.boxes().size(), 1);
        const MsgBoxCall box = w.answers.boxes().first();
        QCOMPARE(box.icon(), int(Vb::Critical));
        QCOMPARE(box.title, QString("Murvex"));
        QVERIFY2(QRegularExpression("^\\d+, \\S").match(box.text).hasMatch(), qPrintable(box.text));
        QVERIFY(d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(SelectedId, qint32(w.locator));
        QCOMPARE(SelectedInfoId, qint32(w.note));
        QCOMPARE(w.db.count("tblLocator"), 1L);
        QCOMPARE(w.db.count("tblMerkzettel"), 1L);
        QCOMPARE(w.db.scalar("SELECT Locator FROM tblLocator"), DbValue("JO31AB"));
        if (!mode.startsWith("Delete"))
            QCOMPARE(d.text()->text(), mode == "NewMerker" ? QString("jo99xx") : QString("JO99XX"));

        d.cancel()->click();
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
    }

    // A row that cannot be read at load: the error box, and only Abbrechen is left.
    void databaseErrorAtLoad_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("edit") << "EditAntenne";
        QTest::newRow("delete") << "DeleteAntenne";
    }
    void databaseErrorAtLoad()
    {
        QFETCH(QString, mode);
        World w;
        QTemporaryDir dir;
        QFile file(dir.path() + "/Datei");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Settings().setRunPathDB(dir.path() + "/Datei/Murvex.mdb");
        SelectedId = qint32(w.antenna);
        w.answers.queue(Vb::OK);
        DialogMode = mode;
        Dialog d;
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes().first().icon(), int(Vb::Critical));
        QCOMPARE(w.answers.boxes().first().title, QString("Murvex"));
        QCOMPARE(d.text()->text(), QString());
        QVERIFY(!d.ok()->isEnabled());
        d.type("Beam");
        QVERIFY(!d.ok()->isEnabled());
        QTest::keyClick(d.window, Qt::Key_Escape);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
    }

    // A key that has gone is passed over in silence: the text is empty, Ok is enabled,
    // nothing is stored, and Ok closes with True so the caller lists what is really there.
    void vanishedKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("goneBeforeLoad");
        QTest::newRow("edit, gone after load") << "EditStation" << false;
        QTest::newRow("delete, gone after load") << "DeleteStation" << false;
        QTest::newRow("edit, gone before load") << "EditStation" << true;
        QTest::newRow("delete, gone before load") << "DeleteStation" << true;
        QTest::newRow("note, gone before load") << "DeleteMerker" << true;
        QTest::newRow("note edit, gone before load") << "EditMerker" << true;
    }
    void vanishedKeys()
    {
        QFETCH(QString, mode);
        QFETCH(bool, goneBeforeLoad);
        World w;
        const qint64 other = w.db.insert("tblStationen", {{"Station", "Zweitstation"}});
        SelectedId = qint32(w.station);
        SelectedInfoId = qint32(w.note);
        auto removeRows = [&] {
            w.db.exec(QString("DELETE FROM tblStationen WHERE IndexStation = %1").arg(w.station));
            w.db.exec("DELETE FROM tblMerkzettel");
        };
        if (goneBeforeLoad)
            removeRows();
        DialogMode = mode;
        Dialog d;
        if (goneBeforeLoad) {
            // Nothing to show, and Ok confirms that as it stands.
            QCOMPARE(d.text()->text(), QString());
            QVERIFY(d.ok()->isEnabled());
        } else {
            removeRows();
            if (mode.startsWith("Edit"))
                d.type("Neue Station");
        }
        d.clickOk();
        QCOMPARE(w.answers.boxes().size(), 0);
        QCOMPARE(DialogResult, true);
        QVERIFY(!d.window->isVisible());
        QCOMPARE(w.db.count("tblStationen"), 1L);
        QCOMPARE(w.db.scalar(QString("SELECT Station FROM tblStationen WHERE IndexStation = %1")
                                 .arg(other)),
                 DbValue("Zweitstation"));
    }

    // A QSO that has come to use the entry since the caller's check keeps it: the in-use
    // warning, False, and the dialog closes. Notes are used by nothing.
    void deletionOfAnEntryInUse_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field");
        QTest::newRow("call") << "DeleteCall" << "EigenesCall";
        QTest::newRow("dok") << "DeleteDok" << "EigenerDok";
        QTest::newRow("locator") << "DeleteLocator" << "EigenerLocator";
        QTest::newRow("station") << "DeleteStation" << "EigeneStation";
        QTest::newRow("antenna") << "DeleteAntenne" << "EigeneAntenne";
    }
    void deletionOfAnEntryInUse()
    {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        World w;
        const QHash<QString, qint64> keys = {
            {"EigenesCall", w.call}, {"EigenerDok", w.dok}, {"EigenerLocator", w.locator},
            {"EigeneStation", w.station}, {"EigeneAntenne", w.antenna}};
        SelectedId = qint32(keys[field]);
        DialogMode = mode;
        Dialog d;
        w.db.insertQso({{field.toLatin1().constData(), keys[field]}});
        w.answers.queue(Vb::OK);
        DialogResult = true;
        d.clickOk();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString::fromUtf8("Dieser Eintrag kann nicht gelöscht werden,\r\nda er noch "
                                   "benötigt wird !!!"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Exclamation));
        QCOMPARE(DialogResult, false);
        QVERIFY(!d.window->isVisible());
        const QString table = mode == "DeleteCall" ? "tblEigeneCalls"
                              : mode == "DeleteDok" ? "tblEigeneDoks"
                              : mode == "DeleteLocator" ? "tblLocator"
                              : mode == "DeleteStation" ? "tblStationen" : "tblAntennen";
        QCOMPARE(w.db.count(table), 1L);
    }

    // Abbrechen, Escape and a close by the window manager store nothing and give False.
    void cancelling_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
    }
    void cancelling()
    {
        QFETCH(QString, how);
        World w;
        SelectedId = qint32(w.dok);
        DialogMode = "EditDok";
        DialogResult = true;
        Dialog d;
        d.type("x-99");
        if (how == "button")
            QTest::mouseClick(d.cancel(), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(d.text(), Qt::Key_Escape);
        else
            d.window->close();
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(w.db.scalar("SELECT Dok FROM tblEigeneDoks"), DbValue("B-22"));
        QCOMPARE(SelectedId, qint32(w.dok));
    }

    // The template of the run; with SaveVorlage on it is stored among the settings too.
    void vorlage_data()
    {
        QTest::addColumn<bool>("saveVorlage");
        QTest::newRow("kept") << true;
        QTest::newRow("for this run only") << false;
    }
    void vorlage()
    {
        QFETCH(bool, saveVorlage);
        World w;
        Settings().setSaveVorlage(saveVorlage);
        Settings().setVorlage("alt");
        DialogMode = "Vorlage";
        Dialog d;
        QCOMPARE(d.text()->text(), QString("Tnx fer QSO"));
        d.type("73 es gl");
        SettingsFixture::WriteRecorder recorder;
        d.clickOk();
        QCOMPARE(DialogResult, true);
        QCOMPARE(CurrentVorlage, QString("73 es gl"));
        QCOMPARE(Settings().Vorlage(), saveVorlage ? QString("73 es gl") : QString("alt"));
        if (saveVorlage)
            QVERIFY(recorder.writes.contains("Parameter|Vorlage=73 es gl"));
        else
            QCOMPARE(recorder.writes, QStringList());
    }

    // Every prompt and caption fits its control. With MURVEX_SCREENSHOT set to a folder, the
    // dialog stays on screen a moment in two modes and is saved there as a picture.
    void promptsFit_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"NewMerker", "Vorlage", "NewCall", "DeleteCall", "NewLocator",
                                 "DeleteLocator", "NewStation", "DeleteStation", "DeleteAntenne"})
            QTest::newRow(mode) << mode;
    }
    void promptsFit()
    {
        QFETCH(QString, mode);
        World w;
        SelectedId = qint32(mode.contains("Locator") ? w.locator
                            : mode.contains("Call")  ? w.call
                            : mode.contains("Antenne") ? w.antenna
                                                       : w.station);
        DialogMode = mode;
        Dialog d;
        QVERIFY2(d.prompt()->sizeHint().width() <= d.prompt()->width(),
                 qPrintable(d.prompt()->text() + " is cut off"));
        for (QPushButton *button : {d.ok(), d.cancel()})
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text().remove('&'))
                    < button->width());
        const QString folder = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (!folder.isEmpty() && (mode == "NewCall" || mode == "DeleteStation")) {
            QTest::qWait(2500);
            d.window->grab().save(folder + "/frmField-" + mode + ".png");
        }
    }

    // The routines by their names reach the same rows as the dialog.
    void namedRoutines()
    {
        World w;
        SelectedId = qint32(w.antenna);
        QCOMPARE(MasterDataRows::LoadOwnAntenne(), std::optional<QString>("Langdraht"));
        QCOMPARE(MasterDataRows::NewOwnCall("DL2XYZ"), MasterDataRows::Outcome::Stored);
        QCOMPARE(MasterDataRows::LoadOwnCall(), std::optional<QString>("DL2XYZ"));
        QCOMPARE(MasterDataRows::DeleteOwnCall(), MasterDataRows::Outcome::Stored);
        QCOMPARE(MasterDataRows::DeleteOwnCall(), MasterDataRows::Outcome::KeyGone);
        QCOMPARE(MasterDataRows::LoadOwnCall(), std::nullopt);
        // A text that holds no value loads as an empty text.
        SelectedInfoId = qint32(w.db.insert("tblMerkzettel", {{"Info", DbValue::Null()}}));
        QCOMPARE(MasterDataRows::LoadMerker(), std::optional<QString>(""));
    }
};
MURVEX_TEST(tst_frmField)
#include "tst_frmField.moc"
