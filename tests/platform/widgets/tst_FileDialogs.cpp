#include "FileDialogWatch.h"
#include "TestRunner.h"

#include "platform/widgets/CommonDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QDateTime kChanged(QDate(2023, 12, 15), QTime(14, 30));

void SetChangeTime(const QString &path)
{
    // A folder cannot be opened as a QFile, so its time is set by the system call.
    const timespec times[2] = {{kChanged.toSecsSinceEpoch(), 0}, {kChanged.toSecsSinceEpoch(), 0}};
    QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}
} // namespace

// Qt's own open, save and folder dialogs: their list shows the files' dates and sizes as the
// rest of the program writes them, whatever the system's locale (the tests run under
// LC_ALL=C.UTF-8), no heading of the list is cut, and they hand back what the user chose.
class tst_FileDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        FileDialogWatch::KeepQtDialogSettingsApart();
        SetCommonDialogHandler({});
        QFile file(m_dir.filePath("Logbuch.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1536, 'x'));
        file.close();
        SetChangeTime(file.fileName());
        QVERIFY(QDir(m_dir.path()).mkdir("Export"));
        SetChangeTime(m_dir.filePath("Export"));
    }

    void listAndChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QList<int>>("wholeColumns");
        const QString dir = m_dir.path();
        // Columns: name, size, type, date. A folder's type ("Verzeichnis") is shown whole;
        // a file's type may be any length.
        QTest::newRow("open") << int(CommonDialogCall::OpenFile) << dir + "/Logbuch.txt"
                              << "Logbuch.txt" << "1,50 KiB" << QString() << dir + "/Logbuch.txt"
                              << QList<int>{1, 3};
        QTest::newRow("save") << int(CommonDialogCall::SaveFile) << dir + "/Liste.txt"
                              << "Logbuch.txt" << "1,50 KiB" << "Neu.txt" << dir + "/Neu.txt"
                              << QList<int>{1, 3};
        QTest::newRow("folder") << int(CommonDialogCall::Folder) << dir << "Export" << QString()
                                << "Export" << dir + "/Export" << QList<int>{2, 3};
    }
    void listAndChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, listed);
        QFETCH(QString, size);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QList<int>, wholeColumns);
        QStringList row, cut, cutCells;
        QString proposed;
        FileDialogWatch::WhenOpen([&](QFileDialog *dialog) {
            row = FileDialogWatch::RowOf(dialog, listed);
            cut = FileDialogWatch::CutHeadings(dialog);
            cutCells = FileDialogWatch::CutCells(dialog, listed, wholeColumns);
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            proposed = name ? name->text() : QString("(no name field)");
            if (!typed.isEmpty())
                name->setText(typed);
            static_cast<QDialog *>(dialog)->accept(); // as the button does
        });
        std::optional<QString> answer;
        switch (kind) {
        case CommonDialogCall::OpenFile:
            answer = ShowOpenFileDialog(nullptr, "Öffnen", "Textdateien (*.txt)", start);
            break;
        case CommonDialogCall::SaveFile:
            answer = ShowSaveFileDialog(nullptr, "Speichern", "Textdateien (*.txt)", start);
            break;
        default:
            answer = ShowFolderDialog(nullptr, "Ordner", start);
            break;
        }
        QCOMPARE(row.value(3), QString("15.12.2023 14:30"));
        QCOMPARE(row.value(1), size);
        QCOMPARE(cut, QStringList());
        QCOMPARE(cutCells, QStringList());
        // A start at a file proposes its name.
        QCOMPARE(proposed, QFileInfo(start).isDir() ? QString() : QFileInfo(start).fileName());
        QCOMPARE(answer.value_or("(cancelled)"), chosen);
    }

    void cancelGivesNothing()
    {
        FileDialogWatch::WhenOpen([](QFileDialog *dialog) { dialog->reject(); });
        QCOMPARE(ShowSaveFileDialog(nullptr, "Speichern", "Alle Dateien (*)", m_dir.path()),
                 std::nullopt);
    }
};
MURVEX_TEST(tst_FileDialogs)
#include "tst_FileDialogs.moc"
