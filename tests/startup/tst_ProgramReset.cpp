#include "FixtureDb.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsVorgaben.h"
#include "platform/db/Db.h"
#include "platform/db/Workgroup.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QTest>

// What one test class leaves in the program-wide objects never reaches the next one: the
// reset before every class makes each object that is created on first use anew.
class tst_ProgramReset : public QObject {
    Q_OBJECT
private slots:
    void resetMakesEveryProgramWideObjectAnew()
    {
        Settings().setPathDB("/irgendwo/Murvex.mdb");
        NewQsoDefaults().setRufzeichen(7);
        NewQsoDefaults().setFrequenz("7 MHz");
        Workgroup::SignOn("/irgendwo/System.mdw", "Admin", "geheim");
        DBEngine::SetWriteProtectedProbe([](const QString &) { return true; });

        TestEnvironment::ResetProgramState();

        QCOMPARE(Settings().PathDB(), clsOptionen().PathDB());
        QCOMPARE(NewQsoDefaults().Rufzeichen(), 0);
        QCOMPARE(NewQsoDefaults().Frequenz(), QString());
        QCOMPARE(DBEngine::SystemDB(), QString());
        QCOMPARE(DBEngine::DefaultUser(), QString());
        QCOMPARE(DBEngine::DefaultPassword(), QString());
        FixtureDb fx;
        QVERIFY(OpenDatabase(fx.path(), false, false).IsOpen());   // no longer write-protected
    }
};
MURVEX_TEST(tst_ProgramReset)
#include "tst_ProgramReset.moc"
