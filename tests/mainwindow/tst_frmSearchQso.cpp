#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "TestRunner.h"

#include "logbook/clsQsoListen.h"
#include "mainwindow/frmSearchQso.h"
#include "platform/files/SettingsStore.h"
#include "startup/ContextIDs.h"

#include <QCheckBox>

namespace {
struct Qso {
    const char *call;
    const char *callSelect;
    const char *worked;
    const char *workedSelect;
};
// The calls of the fixture logbook, in the order stored.
const Qso kQsos[] = {
    {"DL1ABC", "DL1ABC", "DK5XY", "DK5XY"},
    {"DL1ABC/p", "DL1ABC", "ON4ZZ", "ON4ZZ"},
    {"PA/DL1ABC", "DL1ABC", "DK5XY/m", "DK5XY"},
    {"O'BRIEN", "O'BRIEN", "DK5XY", "DK5XY"},
    {"DL2XYZ", "DL2XYZ", "DL1ABC", "DL1ABC"},
    {"DL%1", "DL%1", "DK5XY", "DK5XY"},
    {"DLA1", "DLA1", "DK5XY", "DK5XY"},
    {"DL_2", "DL_2", "DK5XY", "DK5XY"},
    {"DLB2", "DLB2", "DK5XY", "DK5XY"},
};
} // namespace

// The search dialog: what the options find, the picked QSO and the dialog's states.
class tst_frmSearchQso : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    QList<qint64> m_numbers;

    static QStringList Calls(ListView *list)
    {
        QStringList calls;
        for (int row = 0; row < list->rowCount(); ++row)
            calls << list->cell(row, 0);
        calls.sort();
        return calls;
    }

    void search(frmSearchQso &dialog, const QString &text, bool extended, bool prefix,
                bool worked)
    {
        dialog.findChild<QLineEdit *>("txtSearchCall")->setText(text);
        dialog.findChild<QCheckBox *>("chkSuche")->setChecked(extended);
        dialog.findChild<QCheckBox *>("chkPrefix")->setChecked(prefix);
        dialog.findChild<QCheckBox *>("chkGegenstation")->setChecked(worked);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>();
        m_numbers.clear();
        for (const Qso &qso : kQsos)
            m_numbers << m_db->insertQso({{"CallRuft", qso.call},
                                          {"CallSelect", qso.callSelect},
                                          {"CallVerkehrtMit", qso.worked},
                                          {"CallVerkehrtMitSelect", qso.workedSelect}});
        Settings().LoadOptionen();
        m_db->usePathDB();
        DialogResult = true;
    }
    void cleanup() { m_db.reset(); }

    void optionsSelectTheQsos_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<bool>("worked");
        QTest::addColumn<QStringList>("found");
        auto row = [](const char *name, const char *text, bool extended, bool prefix,
                      bool worked, QStringList found) {
            found.sort();
            QTest::newRow(name) << QString(text) << extended << prefix << worked << found;
        };
        row("calling, as saved", "dl1abc", false, false, false, {"DL1ABC"});
        row("calling, base call", "dl1abc", true, false, false,
            {"DL1ABC", "DL1ABC/p", "PA/DL1ABC"});
        row("counter station, as saved", "dk5xy", false, false, true,
            {"DL1ABC", "O'BRIEN", "DL%1", "DLA1", "DL_2", "DLB2"});
        row("counter station, base call", "dk5xy/m", true, false, true,
            {"DL1ABC", "PA/DL1ABC", "O'BRIEN", "DL%1", "DLA1", "DL_2", "DLB2"});
        row("star alone lists everything", "*", false, false, false,
            {"DL1ABC", "DL1ABC/p", "PA/DL1ABC", "O'BRIEN", "DL2XYZ", "DL%1", "DLA1", "DL_2",
             "DLB2"});
        row("empty text with prefix lists everything", "", false, true, false,
            {"DL1ABC", "DL1ABC/p", "PA/DL1ABC", "O'BRIEN", "DL2XYZ", "DL%1", "DLA1", "DL_2",
             "DLB2"});
        row("prefix from the star", "DL*", false, false, false,
            {"DL1ABC", "DL1ABC/p", "DL2XYZ", "DL%1", "DLA1", "DL_2", "DLB2"});
        row("prefix box", "dl1", false, true, false, {"DL1ABC", "DL1ABC/p"});
        row("question mark is one character", "DL?1", false, true, false, {"DL%1", "DLA1"});
        row("percent stays literal", "DL%", false, true, false, {"DL%1"});
        row("underscore stays literal", "DL_", false, true, false, {"DL_2"});
        row("quote in the call", "o'brien", false, false, false, {"O'BRIEN"});
        row("quote with prefix", "O'B*", false, false, false, {"O'BRIEN"});
    }
    void optionsSelectTheQsos()
    {
        QFETCH(QString, text);
        QFETCH(bool, extended);
        QFETCH(bool, prefix);
        QFETCH(bool, worked);
        QFETCH(QStringList, found);
        ScriptedResponder answers;
        frmSearchQso dialog;
        search(dialog, text, extended, prefix, worked);
        auto *list = dialog.findChild<ListView *>("LV");
        QCOMPARE(Calls(list), found);
        QCOMPARE(dialog.windowTitle(),
                 QString("Qso suchen - %1 Qso's gefunden").arg(found.size()));
        // The star does not tick the prefix box.
        QCOMPARE(dialog.findChild<QCheckBox *>("chkPrefix")->isChecked(), prefix);
        QVERIFY(answers.boxes().isEmpty());
    }

    void nothingFoundShowsTheInfoRow()
    {
        frmSearchQso dialog;
        QCOMPARE(dialog.windowTitle(), QString("Qso suchen"));
        QCOMPARE(DialogResult, false);
        auto *show = dialog.findChild<QPushButton *>("btnShow");
        QVERIFY(!show->isEnabled());
        search(dialog, "", false, false, false);
        auto *list = dialog.findChild<ListView *>("LV");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->cell(0, 0), QString(clsQsoListen::kNothingFound));
        QCOMPARE(dialog.windowTitle(), QString("Qso suchen - 0 Qso's gefunden"));
        emit list->itemClick(0);
        QVERIFY(!show->isEnabled());
        emit list->dblClick();
        QVERIFY(dialog.result() == QDialog::Rejected && !DialogResult);
    }

    void captionGroupsThousands()
    {
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                   "INSERT INTO tblLogbuch (CallRuft, CallSelect, CallVerkehrtMit, "
                   "CallVerkehrtMitSelect, QslVia, Datum, Zeit, Frequenz, Betriebsart, QslAn) "
                   "SELECT 'DK9MASS', 'DK9MASS', 'DE0XQZ', 'DE0XQZ', '', '2000-03-01', "
                   "'12:00:00', '7 MHz', 'SSB', 'K' FROM n;");
        frmSearchQso dialog;
        search(dialog, "DK9MASS", false, false, false);
        QCOMPARE(dialog.windowTitle(), QString("Qso suchen - 1.300 Qso's gefunden"));
    }

    void pickedRowEnablesShowAndNewSearchDisablesIt()
    {
        frmSearchQso dialog;
        search(dialog, "DL1ABC", true, false, false);
        auto *list = dialog.findChild<ListView *>("LV");
        auto *show = dialog.findChild<QPushButton *>("btnShow");
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, 0) == "PA/DL1ABC")
                row = r;
        QVERIFY(row >= 0);
        emit list->itemClick(row);
        QVERIFY(show->isEnabled());
        QCOMPARE(SelectedQsoNr, qint32(m_numbers[2]));
        QCOMPARE(list->rowKey(row), "IL" + QString::number(m_numbers[2]));
        // A second search disables "Anzeigen" until a row is clicked again.
        search(dialog, "DL1ABC", false, false, false);
        QVERIFY(!show->isEnabled());
        emit list->itemClick(0);
        QVERIFY(show->isEnabled());
        emit list->dblClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(DialogResult);
        QCOMPARE(SelectedQsoNr, qint32(m_numbers[0]));
    }

    void searchTextIsWrittenAsACallSign()
    {
        frmSearchQso dialog;
        auto *field = dialog.findChild<QLineEdit *>("txtSearchCall");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClicks(field, " dl1abc/P ");
        // Enter anywhere searches.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QString("DL1ABC/p"));
        QCOMPARE(Calls(dialog.findChild<ListView *>("LV")), QStringList{"DL1ABC/p"});
        QVERIFY(dialog.isVisible());
    }

    void closingWithoutAPick_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Schließen") << false;
        QTest::newRow("Esc") << true;
    }
    void closingWithoutAPick()
    {
        QFETCH(bool, escape);
        frmSearchQso dialog;
        dialog.show();
        search(dialog, "DL1ABC", false, false, false);
        emit dialog.findChild<ListView *>("LV")->itemClick(0);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromUtf8("btnSchließen")),
                              Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!DialogResult);
        QCOMPARE(HelpContextID(&dialog), 140);
    }

    // From the main window: the QSO picked opens there.
    void pickOpensTheQsoInTheMainWindow()
    {
        CompanionWindows windows;
        SaveSetting("Parameter", "TipOfTheDay", "No");
        MainWindowKit kit;
        const qint64 picked = kit.db.insertQso({{"CallRuft", "DF3QRP"}, {"CallSelect", "DF3QRP"}});
        kit.open();
        QVERIFY(kit.item("mnu_SearchQso")->isEnabled());
        QVERIFY(kit.get<QToolButton>("btnSearchQso")->isEnabled());
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<frmSearchQso *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>("txtSearchCall")->setText("df3qrp");
            dialog->btnSearch_Click();
            dialog->LV_ItemClick(0);
            dialog->btnShow_Click();
        });
        kit.click("btnSearchQso");
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DF3QRP"));
        QCOMPARE(SelectedQsoNr, qint32(picked));
    }
};
MURVEX_TEST(tst_frmSearchQso)
#include "tst_frmSearchQso.moc"
