#pragma once
#include "FixtureDb.h"
#include "ScriptedResponder.h"

#include "platform/pages/RecordingPageSurface.h"

#include <QStringList>

// A logbook for the QSL label tests: one own call, station and antenna, two frequencies, the
// settings pointing at it, and a recorder standing in for the printer.
struct LabelFixture {
    FixtureDb db;
    qint64 call = 0, station = 0, antenna = 0;
    // What the recorder saw of the last print; the print drops its surface when it ends.
    RecordingPageSurface *surface = nullptr;
    bool failPrinter = false;

    // An A4 sheet, as the printer in full-page mode measures it.
    static constexpr double kSheetWidth = 11906;
    static constexpr double kSheetHeight = 16838;

    LabelFixture()
    {
        call = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        station = db.insert("tblStationen", {{"Station", "Empfänger A"}});
        antenna = db.insert("tblAntennen", {{"Antenne", "Langdraht"}});
        db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
        db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
        db.usePathDB();
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            auto recorder = std::make_unique<KeptRecorder>(this);
            recorder->setFailOnBegin(failPrinter);
            return recorder;
        });
    }
    ~LabelFixture() { SetPageSurfaceFactory(nullptr); }

    // A recorder that leaves a copy of what it saw with the fixture when it goes.
    class KeptRecorder : public RecordingPageSurface {
    public:
        explicit KeptRecorder(LabelFixture *fixture)
            : RecordingPageSurface(kSheetWidth, kSheetHeight), m_fixture(fixture) {}
        ~KeptRecorder() override
        {
            m_fixture->m_kept = std::make_unique<RecordingPageSurface>(*this);
            m_fixture->surface = m_fixture->m_kept.get();
        }

    private:
        LabelFixture *m_fixture;
    };
    std::unique_ptr<RecordingPageSurface> m_kept;

    // A QSO with the fixture's own station data and the given sent status.
    qint64 qso(const DbValue &status,
               std::initializer_list<std::pair<const char *, DbValue>> fields = {}) const
    {
        const qint64 id = db.insertQso({{"QslAb", status}, {"EigenesCall", call},
                                        {"EigeneStation", station}, {"EigeneAntenne", antenna}});
        for (const auto &[name, value] : fields) {
            const QString literal = value.isNull() ? QStringLiteral("NULL")
                                    : value.type() == DbValue::Type::Int
                                        ? QString::number(value.toLongLong())
                                        : "'" + value.toString().replace("'", "''") + "'";
            db.exec(QString("UPDATE tblLogbuch SET %1 = %2 WHERE IndexLogbuch = %3")
                        .arg(name, literal)
                        .arg(id));
        }
        return id;
    }

    QString status(qint64 qsoNr) const
    {
        return db.scalar("SELECT QslAb FROM tblLogbuch WHERE IndexLogbuch = "
                         + QString::number(qsoNr))
            .toStringOrEmpty();
    }
    qint64 printedCount(qint64 qsoNr) const
    {
        return db.scalar("SELECT QslAbNr FROM tblLogbuch WHERE IndexLogbuch = "
                         + QString::number(qsoNr))
            .toLongLongOrZero();
    }
    // The QSO numbers of the work table, in stored order.
    QList<qint64> workTable() const
    {
        QList<qint64> numbers;
        const long rows = db.count("tblTmpQslLabel");
        for (long i = 0; i < rows; ++i)
            numbers << db.scalar("SELECT IndexLogbuch FROM tblTmpQslLabel ORDER BY rowid LIMIT 1 "
                                 "OFFSET "
                                 + QString::number(i))
                           .toLongLong();
        return numbers;
    }
};
