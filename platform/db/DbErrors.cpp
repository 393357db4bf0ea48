/*
 * Turns engine error numbers into MurvexError exceptions with German texts. Description looks the
 * number up in a fixed table and builds every message; HeldError, DiskFullError and Raise all go
 * through it. HeldError and DiskFullError also attach an outside cause carrying the absolute file
 * or folder, so callers can tell another program's hold or a full disk apart from a fault in the
 * file itself.
 */
#include "platform/db/DbErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace DbError {

QString Description(int number, const QString &detail)
{
    // The function-local static is built once, on the first call, and shared by every later call;
    // numbers missing from it get the generic fallback text below.
    static const QHash<int, QString> texts = {
        {Overflow, "Überlauf"},
        {TypeMismatch, "Typen unverträglich"},
        {InvalidUseOfNull, "Unzulässige Verwendung von Null"},
        {InvalidArgument, "Ungültiges Argument."},
        {NoCurrentIndex, "Die Operation ist ohne aktuellen Index nicht zulässig."},
        {UpdateWithoutEdit, "Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."},
        {NoCurrentRecord, "Kein aktueller Datensatz."},
        {DuplicateKey,
         "Die Änderungen an der Tabelle konnten nicht vorgenommen werden, da der Index, der "
         "Primärschlüssel oder die Beziehung mehrfach vorkommende Werte enthalten würde. "
         "Ändern Sie die Daten in den Feldern, die gleiche Daten enthalten, oder entfernen "
         "bzw. definieren Sie den Index neu."},
        {FileNotFound, "Datei '|' nicht gefunden."},
        {ReadOnlyObject,
         "Aktualisieren nicht möglich. Die Datenbank oder das Objekt ist schreibgeschützt."},
        {InvalidAccount, "Kein gültiges Konto bzw. Kennwort."},
        {DiskFull, "Nicht genügend Speicher auf dem Datenträger."},
        {InterruptedWrite,
         "Die Datenbank '|' wurde bei einem Schreibvorgang unterbrochen und muss erst "
         "wiederhergestellt werden. Das ist nicht möglich, weil die Datei schreibgeschützt ist "
         "oder Ihnen die Berechtigung fehlt, sie zu ändern."},
        {TransactionEnded,
         "Das Datenbankmodul hat die Transaktion nach einem Fehler abgebrochen und ihre "
         "Änderungen verworfen. Weitere Änderungen sind erst möglich, nachdem die "
         "Transaktion zurückgesetzt wurde."},
        {IoError, "Fehler beim Zugriff auf die Datenbankdatei '|'."},
        {InvalidPath,
         "'|' ist kein zulässiger Pfad. Überprüfen Sie, ob der Pfadname richtig geschrieben "
         "ist und ob eine Verbindung mit dem Server besteht, auf dem sich die Datei befindet."},
        {Corrupt,
         "Die Datenbank '|' kann nicht geöffnet werden. Es handelt sich möglicherweise nicht "
         "um eine Datenbank, die von Ihrer Anwendung erkannt wird, oder die Datei ist "
         "beschädigt."},
        {FileLocked, "Die Datei ist gesperrt. Sie wird von einem anderen Programm verwendet."},
        {CannotOpenFile,
         "Die Datei '|' kann nicht geöffnet werden. Sie ist schreibgeschützt oder Sie "
         "benötigen die Berechtigung, ihre Daten zu ändern."},
        {TooFewParameters, "Zu wenig Parameter. Unbekannter Name '|'."},
        {SyntaxError, "Syntaxfehler in Abfrageausdruck '|'."},
        {TableNotFound, "Die Eingabetabelle oder Abfrage '|' wurde nicht gefunden."},
        {FieldTooSmall,
         "Das Feld ist zu klein für die Datenmenge, die Sie hinzufügen wollten. Versuchen "
         "Sie, weniger Daten einzufügen."},
        {FieldNotUpdatable, "Das Feld kann nicht aktualisiert werden."},
        {NoTransaction, "Sie haben versucht, eine Transaktion abzuschließen oder rückgängig zu machen, ohne sie zu beginnen."},
        {AlreadyExists, "Die Datenbank '|' existiert bereits."},
        {NotAnIndex, "'|' ist kein Index in dieser Tabelle."},
        {RecordDeleted, "Der Datensatz ist gelöscht."},
        {FieldDefinedTwice, "Das Feld '|' kann nicht mehrmals definiert werden."},
        {CouldNotUpdateLocked, "Aktualisieren nicht möglich; momentan gesperrt."},
        {NotSupported, "Die Operation wird für diesen Objekttyp nicht unterstützt."},
        {ItemNotFound, "Element in dieser Auflistung nicht gefunden."},
        {IndexExists, "Index ist bereits vorhanden."},
        {RequiredIsNull,
         "Das Feld '|' kann keinen Nullwert enthalten, da die Eigenschaft 'Eingabe "
         "erforderlich' für dieses Feld auf 'Wahr' gesetzt ist. Geben Sie einen Wert in "
         "dieses Feld ein."},
        {UnrecognizedFormat, "Nicht erkanntes Datenbankformat '|'."},
        {TableDoesNotExist, "Die Tabelle '|' ist nicht vorhanden."},
        {ObjectClosed, "Objekt ist ungültig oder nicht mehr festgelegt."},
        {ConversionError, "Fehler bei der Datentypkonvertierung."},
    };
    // Example: Description(FileNotFound, "/a/b.db") gives "Datei '/a/b.db' nicht gefunden."
    // Description(EngineFault, "disk I/O error") is not in the table, so it gives "Fehler im
    // Datenbankmodul. (disk I/O error)". Description(DuplicateKey, "x") drops the detail, because
    // a known text without a "|" keeps its own words.
    QString text = texts.value(number, QStringLiteral("Fehler im Datenbankmodul."));
    if (text.contains('|'))
        text.replace('|', detail);
    else if (!detail.isEmpty() && !texts.contains(number))
        text += " (" + detail + ")";
    return text;
}

// Only these six numbers count as a row's refusal; every other number, a lock or an I/O error
// among them, gives false.
bool RefusesRow(int number)
{
    return number == DuplicateKey || number == FieldTooSmall || number == RequiredIsNull
           || number == ConversionError || number == TypeMismatch || number == Overflow;
}

MurvexError HeldError(const QString &path)
{
    // The absolute path lets the message and the cause name the same full file, however relative
    // `path` was given; the message shows it with native separators, the cause keeps the Qt form.
    const QString file = QFileInfo(path).absoluteFilePath();
    // The message is the table's text for 3218, a CR LF line break, and then a sentence naming the
    // held file.
    return MurvexError(CouldNotUpdateLocked,
                       Description(CouldNotUpdateLocked)
                           + QStringLiteral("\r\nDie Datenbank \"%1\" wird gerade von einem "
                                            "anderen Programm verwendet. Sobald das andere "
                                            "Programm sie freigibt, können Sie den Vorgang "
                                            "wiederholen.")
                                 .arg(QDir::toNativeSeparators(file)))
        .setCause(OutsideCause::Hold, file);
}

MurvexError DiskFullError(const QString &path)
{
    // The folder that holds the file, not the file itself, is what the message and the cause name.
    const QString folder = QFileInfo(path).absolutePath();
    QString text = Description(DiskFull);
    // chop(1) drops the table text's closing full stop, so the folder phrase finishes the
    // sentence: "… auf dem Datenträger im Ordner "/data"."
    text.chop(1);
    return MurvexError(DiskFull, text + QStringLiteral(" im Ordner \"%1\".").arg(folder))
        .setCause(OutsideCause::DiskFull, folder);
}

// No outside cause is set here, unlike HeldError and DiskFullError; the detail only fills the
// text.
void Raise(int number, const QString &detail)
{
    throw MurvexError(number, Description(number, detail));
}

}
