#include "TestRunner.h"

#include "mainwindow/frmMain.h"
#include "platform/MsgBox.h"

#include <QTest>

class tst_Screenshot : public QObject {
    Q_OBJECT
private slots:
    void grab()
    {
        SetMsgBoxHandler([](const MsgBoxCall &call) { qInfo() << call.title << call.text; return int(Vb::Yes); });
        auto *w = new frmMain;
        w->show();
        QTest::qWait(1200);
        w->grab().save(MURVEX_BINARY_DIR "/mainwindow.png");
        qInfo() << w->geometry() << w->frameGeometry();
        delete w;
    }
};
MURVEX_TEST(tst_Screenshot)
#include "tst_Screenshot.moc"
