#pragma once
#include "platform/pages/RecordingPageSurface.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>

// What the award report tests share: a recorder for the printer that stays readable after the
// run, the stored files to compare with, and the checks on pages.
namespace ReportChecks {

// The printer of the tests: an A4 sheet with a printable width of 11200 twips and the given
// height. The recorder's copy is kept when the run drops its surface.
class KeptPrinter {
public:
    explicit KeptPrinter(double height = 16838) : m_height(height)
    {
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            auto recorder = std::make_unique<Recorder>(this, m_height);
            recorder->setFailOnBegin(failOnBegin);
            return recorder;
        });
    }
    ~KeptPrinter() { SetPageSurfaceFactory(nullptr); }

    void setHeight(double height) { m_height = height; }
    double height() const { return m_height; }
    // The recorder of the last run; nullptr before one ended.
    const RecordingPageSurface *last() const { return m_kept.get(); }
    bool failOnBegin = false;

private:
    class Recorder : public RecordingPageSurface {
    public:
        Recorder(KeptPrinter *owner, double height)
            : RecordingPageSurface(11200, height), m_owner(owner) {}
        ~Recorder() override { m_owner->m_kept = std::make_unique<RecordingPageSurface>(*this); }

    private:
        KeptPrinter *m_owner;
    };
    double m_height;
    std::unique_ptr<RecordingPageSurface> m_kept;
};

// The lines of the page foot: 6 points bold, at or below the page height less the bottom
// margin.
inline bool IsFootLine(const PageRecord &r) { return r.fontSize == 6 && r.fontBold; }

// Every line written before a page foot ends above the page height less the bottom margin.
inline void CheckNothingRunsIntoTheFoot(const RecordingPageSurface &s, double marginBottom)
{
    for (const PageRecord &r : s.records(PageRecord::Text)) {
        if (IsFootLine(r))
            continue;
        QVERIFY2(r.y + r.fontSize * RecordingPageSurface::LineHeightPerPoint
                     <= s.height() - marginBottom,
                 qPrintable(QString("page %1 y %2: %3").arg(r.page).arg(r.y).arg(r.text)));
    }
}

// The texts of one page without its foot, trimmed.
inline QStringList PageTexts(const RecordingPageSurface &s, int page)
{
    QStringList texts;
    for (const PageRecord &r : s.records(PageRecord::Text))
        if (r.page == page && !IsFootLine(r))
            texts << r.text.trimmed();
    return texts;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares a written file with its stored copy in tests/awards/golden, its own path replaced
// by "EXPORT-FILE"; with MURVEX_WRITE_GOLDEN set, stores the file first.
inline void CompareWithGolden(const QString &written, const QString &goldenName)
{
    const QString golden =
        QStringLiteral(MURVEX_SOURCE_DIR) + "/tests/awards/golden/" + goldenName;
    // The HTML title is the file's path, which differs from run to run.
    const QByteArray bytes = ReadAll(written).replace(written.toUtf8(), "EXPORT-FILE");
    if (qEnvironmentVariableIsSet("MURVEX_WRITE_GOLDEN")) {
        QFile out(golden);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    const QByteArray expected = ReadAll(golden);
    QVERIFY2(!expected.isEmpty(), qPrintable("no stored file " + golden));
    const QList<QByteArray> got = bytes.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(QString::fromUtf8(got[i]), QString::fromUtf8(want[i]));
    QCOMPARE(got.size(), want.size());
}

} // namespace ReportChecks
