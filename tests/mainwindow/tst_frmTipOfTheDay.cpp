#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "mainwindow/frmTipOfTheDay.h"
#include "platform/files/SettingsStore.h"
#include "startup/ContextIDs.h"

#include <QCheckBox>
#include <QTemporaryDir>

namespace {
const char *const kFirstTip = "Über den Menübefehl \"Sonstiges / UTC anzeigen\" können Sie sich ein "
                              "separates Fenster mit Datum und Uhrzeit in UTC anzeigen lassen.";
const char *const kLastTip = "Über den Menübefehl \"Auswertungen / Logbuch-Statistik\" können Sie "
                             "sich jederzeit einen Überblick über Ihren Logbuch- und Qsl-Stand "
                             "machen.";
}

// The tip of the day: which hint comes next, what is stored, and who may open it.
class tst_frmTipOfTheDay : public QObject {
    Q_OBJECT

    static QString Shown(QWidget *tip) { return tip->findChild<QLabel *>("lblText")->text(); }
    static QString StoredTip() { return GetSetting("Parameter", "TipOfTheDay-Tip", "<absent>"); }

private slots:
    void init() { SettingsFixture::Clear(); }
    void cleanup() { frmTipOfTheDay::SetTipsFile(QString()); }

    void compiledInTips()
    {
        frmTipOfTheDay tip;
        QCOMPARE(tip.TipCount(), 17);
        QCOMPARE(Shown(&tip), QString::fromUtf8(kFirstTip));
        QCOMPARE(StoredTip(), QString("1"));
        SaveSetting("Parameter", "TipOfTheDay-Tip", "16");
        tip.ShowNextTip();
        QCOMPARE(Shown(&tip), QString::fromUtf8(kLastTip));
        QCOMPARE(HelpContextID(&tip), 100);
        QCOMPARE(tip.windowTitle(), QString("Tip des Tages"));
        QCOMPARE(tip.findChild<QLabel *>("lblText")->font().family(), QString("Comic Neue"));
    }

    void storedNumberGivesTheNextTip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("conversionBox");
        QTest::newRow("nothing stored") << "<absent>" << 1 << false;
        QTest::newRow("empty") << "" << 1 << true;
        QTest::newRow("0") << "0" << 1 << false;
        QTest::newRow("16") << "16" << 17 << false;
        QTest::newRow("17, the last") << "17" << 1 << false;
        QTest::newRow("99, past the last") << "99" << 1 << false;
        QTest::newRow("-5") << "-5" << 1 << false;
        QTest::newRow("abc") << "abc" << 1 << true;
    }
    void storedNumberGivesTheNextTip()
    {
        QFETCH(QString, stored);
        QFETCH(int, shown);
        QFETCH(bool, conversionBox);
        ScriptedResponder answers;
        if (stored != "<absent>")
            SaveSetting("Parameter", "TipOfTheDay-Tip", stored);
        if (conversionBox)
            answers.queue(Vb::OK);
        frmTipOfTheDay tip;
        QCOMPARE(StoredTip(), QString::number(shown));
        QCOMPARE(tip.findChild<QLabel *>("lblText")->text().isEmpty(), false);
        QCOMPARE(answers.boxes().size(), conversionBox ? 1 : 0);
        if (conversionBox)
            QCOMPARE(answers.boxes()[0].title, QString("clsOptionen - TipOfTheDayTip Get"));
    }

    void nextTipWrapsAroundAndIsStored()
    {
        SaveSetting("Parameter", "TipOfTheDay-Tip", "16");
        frmTipOfTheDay tip;
        QCOMPARE(StoredTip(), QString("17"));
        auto *next = tip.findChild<QPushButton *>("btnNextTip");
        QCOMPARE(next->text(), QString("&Nächster Tip"));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(Shown(&tip), QString::fromUtf8(kFirstTip));
        QCOMPARE(StoredTip(), QString("1"));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(StoredTip(), QString("2"));
    }

    void tipsFileReadUpToTheFirstEmptyLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tips.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Erster\r\nZweiter\r\n\r\nNach der Lücke\r\n");
        file.close();
        frmTipOfTheDay::SetTipsFile(path);
        SaveSetting("Parameter", "TipOfTheDay-Tip", "1");
        frmTipOfTheDay tip;
        QCOMPARE(tip.TipCount(), 2);
        QCOMPARE(Shown(&tip), QString("Zweiter"));
        tip.ShowNextTip();
        QCOMPARE(Shown(&tip), QString("Erster"));

        // At most 100 hints are read.
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 120; ++i)
            file.write(QByteArray("Tip ") + QByteArray::number(i) + "\n");
        file.close();
        frmTipOfTheDay many;
        QCOMPARE(many.TipCount(), 100);
    }

    void unreadableTipsLeaveTheStoredNumber()
    {
        ScriptedResponder answers;
        SaveSetting("Parameter", "TipOfTheDay-Tip", "5");
        frmTipOfTheDay::SetTipsFile("/nonexistent/tips.txt");
        answers.queue(Vb::OK);
        frmTipOfTheDay tip;
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text, QString("53, Datei nicht gefunden"));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex - LoadTips"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(tip.TipCount(), 0);
        QVERIFY(Shown(&tip).isEmpty());
        QCOMPARE(StoredTip(), QString("5"));
        // The next button has nothing to show and stores nothing either.
        QTest::mouseClick(tip.findChild<QPushButton *>("btnNextTip"), Qt::LeftButton);
        QCOMPARE(StoredTip(), QString("5"));
    }

    void everyWayOfClosingStoresTheSwitch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Schließen") << "button";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("end of the program") << "delete";
    }
    void everyWayOfClosingStoresTheSwitch()
    {
        QFETCH(QString, how);
        for (const bool ticked : {false, true}) {
            SaveSetting("Parameter", "TipOfTheDay", ticked ? "No" : "Yes");
            QPointer<frmTipOfTheDay> tip = new frmTipOfTheDay;
            tip->setAttribute(Qt::WA_DeleteOnClose);
            tip->show();
            auto *box = tip->findChild<QCheckBox *>("chkShowTip");
            QCOMPARE(box->isChecked(), !ticked);
            box->setChecked(ticked);
            if (how == "button")
                QTest::mouseClick(tip->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
            else if (how == "escape")
                QTest::keyClick(tip, Qt::Key_Escape);
            else if (how == "close")
                tip->close();
            else
                delete tip.data();
            QTRY_VERIFY(!tip);
            QCOMPARE(GetSetting("Parameter", "TipOfTheDay"), QString(ticked ? "Yes" : "No"));
        }
    }

    void lightBlinks()
    {
        frmTipOfTheDay tip;
        auto *timer = tip.findChild<QTimer *>("tmrLight");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 800);
        auto *unlit = tip.findChild<QLabel *>("imgLight_0");
        auto *lit = tip.findChild<QLabel *>("imgLight_1");
        auto front = [&] {
            const QObjectList order = tip.children();
            return order.indexOf(lit) > order.indexOf(unlit) ? 1 : 0;
        };
        QCOMPARE(tip.FrontLight(), 0);
        QCOMPARE(front(), 0);
        QVERIFY(!lit->pixmap().isNull());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QCOMPARE(tip.FrontLight(), 1);
        QCOMPARE(front(), 1);
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QCOMPARE(front(), 0);
    }

    // At the first activation of the day the tip comes modeless; the menu command then does
    // nothing until it is closed, and afterwards opens it modally.
    void menuCommandWaitsForTheStartTip()
    {
        CompanionWindows windows;
        SaveSetting("Parameter", "TipOfTheDay", "Yes");
        MainWindowKit kit;
        kit.open();
        QPointer<QWidget> startTip = TopLevel("frmTipOfTheDay");
        if (!startTip) {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(kit.window);
            startTip = TopLevel("frmTipOfTheDay");
        }
        QVERIFY(startTip);
        QVERIFY(!startTip->isModal());
        QCOMPARE(GetSetting("Parameter", "TipOfTheDay-Tag"), ClockTodayText());
        QCOMPARE(StoredTip(), QString("1"));

        QString modal;
        CloseNextModal(&modal);
        kit.item("mnu_TipOfTheDay")->trigger();
        QCoreApplication::processEvents();
        QVERIFY(modal.isEmpty());
        QVERIFY(startTip && startTip->isVisible());
        QCOMPARE(StoredTip(), QString("1"));

        // Only once a day.
        startTip->close();
        QTRY_VERIFY(!startTip);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(kit.window);
        QVERIFY(!TopLevel("frmTipOfTheDay"));

        CloseNextModal(&modal);
        kit.item("btnTipOfTheDay")->trigger();
        QCOMPARE(modal, QString("frmTipOfTheDay"));
        QCOMPARE(StoredTip(), QString("2"));
    }
};
MURVEX_TEST(tst_frmTipOfTheDay)
#include "tst_frmTipOfTheDay.moc"
