#include "TestRunner.h"

#include "platform/widgets/MenuIcons.h"

#include <QFile>
#include <QTest>

// The pictures compiled into the program and the text files the build puts beside it.
class tst_MenuIcons : public QObject {
    Q_OBJECT
private slots:
    void everyButtonHasItsPicture()
    {
        const char *const keys[] = {
            "btnExit", "btnLabelWizard", "btnDokStand", "btnFastLog", "btnQslDatabases",
            "btnCallbook", "btnOption", "btnStatistikLogbuch", "btnLogbuchListe",
            "btnFrequenzliste", "btnAfuOrganisationen", "btnEarthTime", "btnUtc",
            "btnMerkzettel", "btnSchedule", "btnTipOfTheDay", "btnHilfeAnzeigen",
            "btnQslRoutes", "btnQrzDatabase"};
        for (const char *key : keys) {
            const QIcon icon = ToolBarIcon(key);
            QVERIFY2(!icon.isNull(), key);
            QVERIFY2(!icon.pixmap(16, 16).isNull(), key);
        }
        QVERIFY(ToolBarIcon("btnGibtEsNicht").isNull());
        QVERIFY(!ClearFilterIcon().pixmap(16, 16).isNull());
    }

    void textFilesLieInTheProgramFolder()
    {
        for (const char *name : {"Readme.txt", "Haftung.txt"}) {
            QFile file(QStringLiteral(MURVEX_BINARY_DIR "/") + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            QVERIFY(QString::fromUtf8(file.readAll()).contains("Murvex"));
        }
    }
};
MURVEX_TEST(tst_MenuIcons)
#include "tst_MenuIcons.moc"
