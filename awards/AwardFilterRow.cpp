#include "awards/AwardFilterRow.h"

#include "logbook/clsQsoListen.h"
#include "platform/db/SqlText.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

struct FilterRow {
    const char *caption;
    int captionWidth;
    const char *box;
    const char *boxTip;
    const char *clear;
    const char *clearTip;
};
const FilterRow kRows[3] = {
    {"Filter Jahr :", 975, "cbJahr", "Filter Jahr setzen.", "btnNoFilterJahr",
     "Filter Jahr aufheben."},
    {"Filter Frequenz :", 1215, "cbFrequenz", "Filter Frequenz setzen.", "btnNoFilterFrequenz",
     "Filter Frequenz aufheben."},
    {"Filter Betriebsart :", 1455, "cbBetriebsart", "Filter Betriebsart setzen.",
     "btnNoFilterBetriebsart", "Filter Betriebsart aufheben."},
};
const char *const kCaptionNames[3] = {"lblFilterJahr", "lblFilterFrequenz",
                                      "lblFilterBetriebsart"};
constexpr int kRowStep = 720;

// A list shown sorted: the entries in the order of the user's language.
void SortEntries(QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), collator);
    box->clear();
    box->addItems(entries);
}

QString FilterLine(const QString &label, const QString &text)
{
    return label + (text.isEmpty() ? QStringLiteral("Kein Filter") : text);
}

} // namespace

AwardFilterRow::AwardFilterRow(QWidget *form, int left, int top, std::function<void()> evaluate)
    : QObject(form), m_evaluate(std::move(evaluate))
{
    FormBuilder builder(form);
    const auto runEvaluation = [this] {
        if (m_evaluate)
            m_evaluate();
    };
    for (int i = 0; i < 3; ++i) {
        const FilterRow &row = kRows[i];
        const int y = top + i * kRowStep;
        builder.add<QLabel>(kCaptionNames[i], left, y, row.captionWidth, 255,
                            QString::fromUtf8(row.caption));
        m_boxes[i] = AddFilterBox(builder, row.box, left, y + 240, 2055,
                                  QString::fromUtf8(row.boxTip));
        m_clear[i] = AddClearFilterButton(builder, row.clear, left + 2160, y + 240,
                                          QString::fromUtf8(row.clearTip));
        // A pick from the list runs the evaluation; typed text and text set by the window do not.
        connect(m_boxes[i], &QComboBox::activated, this, runEvaluation);
        ClearFilterOnClick(m_clear[i], m_boxes[i], runEvaluation);
    }
}

void AwardFilterRow::Load()
{
    try {
        LookupLists().setAnzahlJahre(Settings().AnzahlJahre());
    } catch (...) {
    }
    try {
        LookupLists().LoadComboBoxJahr(Jahr());
        SortEntries(Jahr());
    } catch (...) {
    }
    try {
        LookupLists().LoadComboBoxFrequenz(Frequenz());
    } catch (...) {
    }
    try {
        LookupLists().LoadComboBoxBetriebsart(Betriebsart());
        SortEntries(Betriebsart());
    } catch (...) {
    }
    for (QComboBox *box : m_boxes)
        EmptyFilterBox(box);
}

void AwardFilterRow::SetFieldColors(qint32 colour)
{
    for (QComboBox *box : m_boxes)
        SetFieldColour(box, colour);
}

AwardFilters AwardFilterRow::Current() const
{
    return {Jahr()->currentText(), Frequenz()->currentText(), Betriebsart()->currentText()};
}

QString AwardFilters::SqlConditions() const
{
    QString sql;
    if (!frequenz.isEmpty())
        sql += QStringLiteral(" AND Frequenz = ") + SqlLiteral(frequenz);
    if (!betriebsart.isEmpty())
        sql += QStringLiteral(" AND Betriebsart = ") + SqlLiteral(betriebsart);
    if (!jahr.isEmpty())
        sql += QStringLiteral(" AND Format(Datum,'yyyy') = ") + SqlLiteral(jahr);
    return sql;
}

void AwardFilters::ApplyTo(clsQsoListen &list) const
{
    list.setSelFrequenz(frequenz);
    list.setSelBetriebsart(betriebsart);
    list.setSelJahr(jahr);
}

QStringList AwardFilters::ReportLines() const
{
    return {FilterLine(QStringLiteral("Zeitraum    : "), jahr),
            FilterLine(QStringLiteral("Frequenz    : "), frequenz),
            FilterLine(QStringLiteral("Betriebsart : "), betriebsart)};
}

std::unique_ptr<clsQsoListen> MakeAwardQsoList(const QString &listType)
{
    auto list = std::make_unique<clsQsoListen>();
    list->setPathDB(Settings().RunPathDB());
    list->setListType(listType);
    list->setShowInfoWhenBlank(true);
    list->setGridInLists(Settings().GridInLists());
    return list;
}
