#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/SettingsStore.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modMain.h"

#include <QApplication>
#include <QTest>

class tst_modMain : public QObject {
    Q_OBJECT
private slots:
    void init() { SettingsFixture::Clear(); }

    void loadsTheSettingsAndSaysWhatItCannotDoYet()
    {
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "SaveVorlage", "No");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QCOMPARE(Main(*qApp), 0);
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY(responder.boxes()[0].text.contains("Hauptfenster"));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        // Without SaveVorlage the template is cleared and the settings written back.
        QCOMPARE(GetSetting("Parameter", "Vorlage", "<absent>"), QString(""));
        QCOMPARE(GetSetting("Parameter", "StartCopyright"), QString("Yes"));
        QCOMPARE(CurrentVorlage, QString());
    }

    void keptTemplateBecomesCurrent()
    {
        SaveSetting("Parameter", "Vorlage", "Contest");
        SaveSetting("Parameter", "SaveVorlage", "Yes");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        Main(*qApp);
        QCOMPARE(CurrentVorlage, QString("Contest"));
        QCOMPARE(GetSetting("Parameter", "Vorlage"), QString("Contest"));
        CurrentVorlage.clear();
    }
};
MURVEX_TEST(tst_modMain)
#include "tst_modMain.moc"
