#include "TestEnvironment.h"

#include "InMemoryCredentialStore.h"
#include "logbook/clsQslAbAn.h"
#include "logbook/clsVorgaben.h"
#include "platform/core/Clock.h"
#include "platform/db/DbEngine.h"
#include "platform/db/Workgroup.h"
#include "platform/desktop/EndProgram.h"
#include "platform/desktop/KeychainLibrary.h"
#include "platform/desktop/Shell.h"
#include "platform/files/AppPath.h"
#include "platform/files/FileLocking.h"
#include "platform/files/FileOps.h"
#include "platform/files/HoldWait.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "TestAccess.h"

#include <QFile>
#include <QTest>

namespace {
// The folder of the running class, handed to the test processes its tests start.
const char *const kStartersFolder = "MURVEX_TEST_STARTERS_FOLDER";

int failUnexpectedBox(const MsgBoxCall &call)
{
    QTest::qFail(qPrintable("unexpected message box: [" + call.title + "] " + call.text),
                 __FILE__, __LINE__);
    return Vb::Cancel;
}
}

void TestEnvironment::UseStartersTemporaryFolder()
{
    const QByteArray starters = qgetenv(kStartersFolder);
    if (!starters.isEmpty())
        qputenv("TMPDIR", starters);
}

TestEnvironment::TestEnvironment() : m_starters(qgetenv(kStartersFolder))
{
    qputenv(kStartersFolder, QFile::encodeName(m_dir.path()));
    SetSettingsFilePath(m_dir.path() + "/Murvex.ini");
    SetAppPathOverride(m_dir.path() + "/app/");
    QDir().mkpath(m_dir.path() + "/app");
    SetInstanceLockPath(m_dir.path() + "/Murvex.lock");
    ResetSeams();
    ResetProgramState();
}

TestEnvironment::~TestEnvironment()
{
    ResetSeams();
    SetSettingsFilePath(QString());
    SetAppPathOverride(QString());
    SetInstanceLockPath(QString());
    if (m_starters.isEmpty())
        qunsetenv(kStartersFolder);
    else
        qputenv(kStartersFolder, m_starters);
}

void TestEnvironment::ResetProgramState()
{
    // Fresh program-wide objects (the settings object takes this class's program folder) and
    // shared variables at their start values.
    Settings() = clsOptionen();
    WindowPositions() = clsFensterposition();
    LookupLists() = clsDaten();
    NewQsoDefaults() = clsVorgaben();
    QslCodes() = clsQslAbAn();
    // The engine-wide sign-on and settings, as before the start-up set them.
    Workgroup::SignOff();
    DBEngine::SetBusyTimeout(5000);
    DBEngine::SetWriteProtectedProbe(nullptr);
    DialogResult = false;
    DialogMode.clear();
    CurrentVorlage.clear();
    UtcDate.clear();
    UtcTime.clear();
    EndAfterMaintenance = false;
    SelectedQsoNr = 0;
    SelectedId = 0;
    SelectedInfoId = 0;
    SelectedDok.clear();
    SelectedDistriktId = 0;
    PreviousQslAbIndex = -1;
}

void TestEnvironment::ResetSeams()
{
    SetClockOverride(std::nullopt);
    SetMsgBoxHandler(failUnexpectedBox);
    SetInputBoxHandler([](const InputBoxCall &call) {
        QTest::qFail(qPrintable("unexpected input box: " + call.prompt), __FILE__, __LINE__);
        return QString();
    });
    SetCommonDialogHandler([](const CommonDialogCall &call) -> std::optional<QString> {
        QTest::qFail(qPrintable("unexpected common dialog: " + call.title), __FILE__, __LINE__);
        return std::nullopt;
    });
    SetShellHandler([](const ShellCall &) { return true; });
    InMemoryCredentialStore::Install();
    SetKeychainLibrary(nullptr);
    SetEndProgramIntercepted(true);
    ReleaseInstanceLock();
    FileOps::SetFaultHook(nullptr);
    FileLocking::SetLockCall(nullptr);
    FileLocking::SetWaitTime(std::chrono::milliseconds(-1));
    HoldWait::ForgetTimeouts();
    HoldWait::SetPauseCall(nullptr);
    SetHelpHandler(nullptr);
    SetSettingsWriteObserver(nullptr);
}
