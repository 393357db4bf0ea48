#include "LogbookGenerator.h"
#include "LeanSqlite.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTime>
#include <filesystem>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
QString dataFile(const char *name)
{
    const std::filesystem::path here(__FILE__);
    return QString::fromStdString(
        (here.parent_path().parent_path().parent_path() / "data" / name).string());
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const QByteArray &sql)
{
    check(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), db);
}

// Own data beside the starter rows, so QSOs refer to several ids of each kind.
const char kOwnData[] =
    "INSERT INTO tblEigeneCalls (IndexEigenesCall, EigenesCall) VALUES (2, 'DE0XQZ/P'), "
    "(3, 'DL0XQZ');"
    "INSERT INTO tblEigeneDoks (IndexDok, Dok) VALUES (2, 'B-07'), (3, 'Z-99');"
    "INSERT INTO tblLocator (IndexLocator, Locator) VALUES (2, 'JO40AA'), (3, 'JN58TD');"
    "INSERT INTO tblStationen (IndexStation, Station) VALUES (2, 'Portabel 10 W'), "
    "(3, 'UKW-Station 50 W');"
    "INSERT INTO tblAntennen (IndexAntenne, Antenne) VALUES (3, 'Yagi 3 Elemente');";

struct Prefix {
    const char *text;
    bool german;
    int cq;
    int itu;
    const char *field;   // first two letters of the locator
};
constexpr Prefix kPrefixes[] = {
    {"DL", true, 14, 28, "JO"}, {"DK", true, 14, 28, "JO"}, {"DJ", true, 14, 28, "JN"},
    {"DF", true, 14, 28, "JO"}, {"DH", true, 14, 28, "JN"}, {"DO", true, 14, 28, "JO"},
    {"DC", true, 14, 28, "JN"}, {"DG", true, 14, 28, "JO"}, {"OE", false, 15, 28, "JN"},
    {"HB9", false, 14, 28, "JN"}, {"F", false, 14, 27, "JN"}, {"G", false, 14, 27, "IO"},
    {"I", false, 15, 28, "JN"}, {"ON", false, 14, 27, "JO"}, {"PA", false, 14, 27, "JO"},
    {"SP", false, 15, 28, "JO"}, {"OK", false, 15, 28, "JO"}, {"W", false, 5, 8, "FN"},
    {"JA", false, 25, 45, "PM"}, {"VK", false, 30, 59, "QF"}, {"LU", false, 13, 14, "GF"},
    {"ZS", false, 38, 57, "KG"}};

// Frequencies as the lookup list spells them, with a few in other letter case or missing
// from the list, as hand-typed logbooks hold them.
constexpr const char *kFrequencies[] = {
    "3,5 MHz", "7 MHz", "7 MHz", "7 MHz", "10 MHz", "14 MHz", "14 MHz", "14 MHz", "18 MHz",
    "21 MHz", "21 MHz", "24 MHz", "28 MHz", "28 MHz", "50 MHz", "144 MHz", "432 MHz",
    "1,8 MHz", "7 mhz", "5 MHz"};
constexpr const char *kModes[] = {"SSB", "SSB", "SSB", "CW", "CW", "FM", "RTTY", "FT8", "FT8",
                                  "PSK31", "ssb"};
constexpr const char *kQslLetters[] = {"B", "B", "B", "B", "B", "D", "D", "K", "S", "N"};
constexpr const char *kReceived[] = {"B", "B", "B", "D", "K", "N", "N", "N", ""};
constexpr char kDistricts[] = "ABCDEFGHIKLMNOPQRSTUVWXYZ";

QByteArray letters(QRandomGenerator &rng, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += char('A' + rng.bounded(26));
    return text;
}

// A DOK as logbooks hold it: mostly "B-07", sometimes "B-7", now and then in lower case.
QByteArray dok(QRandomGenerator &rng)
{
    const char district = kDistricts[rng.bounded(int(sizeof kDistricts) - 1)];
    const int number = rng.bounded(1, 41);
    QByteArray text = QByteArray(1, district) + '-';
    if (number < 10 && rng.bounded(10) == 0)
        text += QByteArray::number(number);
    else
        text += QByteArray::number(number).rightJustified(2, '0');
    if (rng.bounded(25) == 0)
        text = text.toLower();
    return text;
}
}

void GenerateLogbook(const QString &path, int qsos, const GeneratorOptions &options)
{
    if (QFileInfo::exists(path))
        qFatal("%s exists already", qPrintable(path));
    sqlite3 *db = nullptr;
    check(LeanOpen(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), db);
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
    exec(db, readAll(dataFile("schema.sql")));
    exec(db, readAll(dataFile("seed.sql")));
    exec(db, kOwnData);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO tblLogbuch (CallRuft, CallSelect, CallRuftOp, CallRuftQth, QslVia, "
              "CallVerkehrtMit, CallVerkehrtMitSelect, Frequenz, Betriebsart, Rapport, Datum, "
              "Zeit, Bemerkung1, Bemerkung2, Dok, Locator, CqZone, ItuZone, QslAb, QslAn, "
              "DatumQslAb, DatumQslAn, QslAbNr, SwlModus, EigenesCall, EigenerDok, "
              "EigenerLocator, EigeneStation, EigeneAntenne) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
              "?6, ?7, ?8, ?9, ?10, ?11, ?12, '', ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, "
              "0, ?22, ?23, ?24, ?25, ?26)",
              -1, &insert, nullptr),
          db);
    const char *ownCalls[] = {"DE0XQZ", "DE0XQZ/P", "DL0XQZ"};
    const char *names[] = {"Hans", "Anna", "Peter", "Maria", "Jürgen", "Eva", "Klaus", ""};
    const char *places[] = {"Köln", "München", "Hamburg", "Berlin", "Graz", "Zürich", ""};
    const QByteArray everyBase = options.everyBaseCall.toUtf8();
    QRandomGenerator rng(4711);
    const int pendingFrom = options.pendingLabelsAtEnd ? qsos - qsos / 100 : 0;
    for (int i = 0; i < qsos; ++i) {
        const Prefix &prefix = kPrefixes[rng.bounded(int(std::size(kPrefixes)))];
        const bool german = prefix.german || rng.bounded(3) == 0;
        const Prefix &p = german && !prefix.german ? kPrefixes[0] : prefix;
        QByteArray base = QByteArray(p.text) + QByteArray::number(rng.bounded(10)) +
                          letters(rng, 1 + rng.bounded(3));
        QByteArray call = rng.bounded(12) == 0 ? base + "/P" : base;
        if (!everyBase.isEmpty()) {
            base = everyBase;
            const QByteArray forms[] = {base, base + "/P", "EA8/" + base, base + "/MM"};
            call = forms[i % 4];
        }
        const QDate date = QDate(1990, 1, 1).addDays(rng.bounded(12800));
        const QTime time = QTime(0, 0).addSecs(rng.bounded(86400));
        const QByteArray day = date.toString("yyyy-MM-dd").toUtf8();
        const QByteArray clock = time.toString("HH:mm:ss").toUtf8();
        const QByteArray locator = rng.bounded(5) == 0
                                       ? QByteArray()
                                       : QByteArray(p.field) +
                                             QByteArray::number(rng.bounded(100)).rightJustified(2, '0') +
                                             letters(rng, 2);
        const QByteArray dokText = p.german && rng.bounded(10) < 7 ? dok(rng) : QByteArray();
        const char *sent;
        if (options.pendingLabelsAtEnd)
            sent = i >= pendingFrom ? "N" : kQslLetters[rng.bounded(9)];
        else
            sent = kQslLetters[rng.bounded(int(std::size(kQslLetters)))];
        const char *received = kReceived[rng.bounded(int(std::size(kReceived)))];
        const QByteArray sentDate = QByteArray(sent) == "B" ? date.addDays(20).toString("yyyy-MM-dd").toUtf8()
                                                            : QByteArray();
        const QByteArray receivedDate = QByteArray(received) == "B"
                                            ? date.addDays(60).toString("yyyy-MM-dd").toUtf8()
                                            : QByteArray();
        const QByteArray cq = QByteArray::number(p.cq);
        const QByteArray itu = QByteArray::number(p.itu);
        const int own = rng.bounded(10) < 8 ? 0 : 1 + rng.bounded(2);
        auto text = [&](int column, const QByteArray &value) {
            sqlite3_bind_text(insert, column, value.constData(), int(value.size()),
                              SQLITE_TRANSIENT);
        };
        auto textOrNull = [&](int column, const QByteArray &value) {
            if (value.isEmpty())
                sqlite3_bind_null(insert, column);
            else
                text(column, value);
        };
        text(1, call);
        text(2, base);
        text(3, names[rng.bounded(int(std::size(names)))]);
        text(4, places[rng.bounded(int(std::size(places)))]);
        text(5, rng.bounded(20) == 0 ? QByteArray("DK0VIA") : QByteArray());
        text(6, ownCalls[own]);
        text(7, kFrequencies[rng.bounded(int(std::size(kFrequencies)))]);
        text(8, kModes[rng.bounded(int(std::size(kModes)))]);
        text(9, rng.bounded(2) ? "59" : "599");
        text(10, day);
        text(11, clock);
        text(12, rng.bounded(4) == 0 ? QByteArray("tnx fer QSO") : QByteArray());
        textOrNull(13, dokText);
        textOrNull(14, locator);
        text(15, cq);
        text(16, itu);
        text(17, sent);
        text(18, received);
        textOrNull(19, sentDate);
        textOrNull(20, receivedDate);
        sqlite3_bind_int(insert, 21, QByteArray(sent) == "B" ? 1 : 0);
        for (int column = 22; column <= 26; ++column)
            sqlite3_bind_int(insert, column, 1 + own);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT;");
    check(sqlite3_close(db), db);
}

QString CachedLogbook(int qsos, const GeneratorOptions &options)
{
    QString folder = qEnvironmentVariable("MURVEX_BENCH_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/murvex-bench");
    QDir().mkpath(folder);
    // The schema's checksum in the name, so a changed starter database makes new files.
    const QByteArray schema = readAll(dataFile("schema.sql")) + readAll(dataFile("seed.sql"));
    const QString path = folder + QStringLiteral("/logbook-%1%2-%3.mdb")
                                      .arg(qsos)
                                      .arg((options.pendingLabelsAtEnd ? QStringLiteral("-labelsatend") : QString()) +
                                           (options.everyBaseCall.isEmpty()
                                                ? QString()
                                                : QLatin1Char('-') + options.everyBaseCall))
                                      .arg(qHash(schema), 0, 16);
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        GenerateLogbook(part, qsos, options);
        if (!QFile::rename(part, path))
            qFatal("cannot rename %s", qPrintable(part));
    }
    return path;
}

QString WritableCopy(const QTemporaryDir &dir, const QString &source)
{
    const QString path = dir.filePath(QStringLiteral("Murvex.mdb"));
    QFile::remove(path);
    QFile::copy(source, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The copy reaches the disk before the timing starts: its writeback would otherwise fall
    // into whichever run comes next, at random.
    QFile copy(path);
    if (copy.open(QIODevice::ReadOnly))
        ::fsync(copy.handle());
    ::sync();
    return path;
}

void RawExec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n%s\n", message ? message : "?", sql);
        std::exit(1);
    }
}
