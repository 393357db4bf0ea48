#include "logbook/clsQslAbAn.h"

#include "platform/widgets/ComboBoxFill.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <array>

namespace {
struct QslCode {
    const char *letter;
    const char *text;
};

// In selection-box order.
constexpr std::array<QslCode, 5> kSent{{
    {"B", "via Büro versendet"},
    {"D", "Direkt versendet"},
    {"K", "Keine Qsl versendet"},
    {"N", "Neue Qsl"},
    {"S", "Später bearbeiten"},
}};

constexpr std::array<QslCode, 7> kReceived{{
    {"B", "via Büro erhalten"},
    {"D", "Direkt erhalten"},
    {"N", "Not in Log"},
    {"K", "Kein Qsl-Eingang"},
    {"P", "Pirat"},
    {"S", "Silent Key"},
    {"U", "Call unbekannt"},
}};

template <size_t N>
qint32 positionOf(const std::array<QslCode, N> &codes, const QString &letter)
{
    for (size_t i = 0; i < N; ++i)
        if (letter == QLatin1String(codes[i].letter))
            return qint32(i);
    return -1;
}

// The texts as QStrings made once, so the lists of a whole logbook share them.
template <size_t N>
const std::array<QString, N> &textsOf(const std::array<QslCode, N> &codes)
{
    static const std::array<QString, N> texts = [&codes] {
        std::array<QString, N> made;
        for (size_t i = 0; i < N; ++i)
            made[i] = QString::fromUtf8(codes[i].text);
        return made;
    }();
    return texts;
}

template <size_t N>
QString textOf(const std::array<QslCode, N> &codes, const QString &letter)
{
    const qint32 position = positionOf(codes, letter);
    return position < 0 ? QString() : textsOf(codes)[size_t(position)];
}

template <size_t N>
void fillBox(const std::array<QslCode, N> &codes, QComboBox *box)
{
    // The owner selects the entry itself.
    ComboBoxFill fill(box);
    for (const QString &text : textsOf(codes))
        fill.add(text);
}

// "dd.mm.yyyy" for a date, "" for Null or an empty text.
QString dateText(const DbValue &date)
{
    if (date.isNull() || (date.isText() && date.toString().isEmpty()))
        return QString();
    // A day in the store's own form "yyyy-mm-dd" is turned round directly (a whole logbook
    // list asks for one per QSO); any other value goes through the date conversion.
    const QString &stored = date.storedText();
    if (date.type() == DbValue::Type::Date && stored.size() == 10 && stored[4] == u'-'
        && stored[7] == u'-') {
        const auto digits = [&](int from, int count) {
            int value = 0;
            for (int i = from; i < from + count; ++i) {
                if (stored[i] < u'0' || stored[i] > u'9')
                    return -1;
                value = value * 10 + (stored[i].unicode() - u'0');
            }
            return value;
        };
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year > 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day)) {
            const QStringView s(stored);
            QString shown;
            shown.reserve(10);
            shown.append(s.mid(8, 2)).append(u'.').append(s.mid(5, 2)).append(u'.').append(s.mid(0, 4));
            return shown;
        }
    }
    return date.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

const QString kTitle = QStringLiteral("clsQslAbAn - ");
}

clsQslAbAn &QslCodes()
{
    static clsQslAbAn instance;
    return instance;
}

QString clsQslAbAn::GetKzQslAb(qint32 position) const
{
    if (position < 0 || position >= qint32(kSent.size()))
        return QString();
    return QLatin1String(kSent[size_t(position)].letter);
}

qint32 clsQslAbAn::GetNrQslAb(const QString &letter) const
{
    return positionOf(kSent, letter);
}

qint32 clsQslAbAn::GetNrQslAn(const QString &letter) const
{
    return positionOf(kReceived, letter);
}

QString clsQslAbAn::GetKzQslAn(const QString &position) const
{
    for (size_t i = 0; i < kReceived.size(); ++i)
        if (position == QString::number(i))
            return QLatin1String(kReceived[i].letter);
    return QString();
}

QString clsQslAbAn::GetTextQslAb(const QString &letter) const
{
    return textOf(kSent, letter);
}

void clsQslAbAn::LoadComboBoxQslAb(QComboBox *tmpCBX) const
{
    if (tmpCBX)
        fillBox(kSent, tmpCBX);
}

void clsQslAbAn::LoadComboBoxQslAn(QComboBox *tmpCBX) const
{
    if (tmpCBX)
        fillBox(kReceived, tmpCBX);
}

QString clsQslAbAn::GetTextQslAn(const QString &letter) const
{
    return textOf(kReceived, letter);
}

QString clsQslAbAn::GetQslStatus(const QString &KzQslAb, const QString &KzQslAn,
                                 const DbValue &DatumQslAb, const DbValue &DatumQslAn) const
{
    QString status;
    try {
        if (KzQslAb == "B")
            status = "Qsl via Büro am " + dateText(DatumQslAb) + " versendet";
        else if (KzQslAb == "D")
            status = "Qsl am " + dateText(DatumQslAb) + " direkt versendet";
        else if (KzQslAb == "K")
            status = "Keine Qsl versendet";
        else if (KzQslAb == "S")
            status = "Qsl später bearbeiten !!!";
        else if (KzQslAb == "N")
            status = "Qsl noch versenden !!!";

        if (KzQslAn == "B")
            status = "Qsl via Büro am " + dateText(DatumQslAn) + " erhalten";
        else if (KzQslAn == "D")
            status = "Qsl am " + dateText(DatumQslAn) + " direkt erhalten";
        else if (KzQslAn == "N")
            status = "Qso not in Log";
        else if (KzQslAn == "P")
            status = "Pirat";
        else if (KzQslAn == "S")
            status = "Silent Key";
        else if (KzQslAn == "U")
            status = "Call unbekannt";
    } catch (const std::exception &error) {
        ShowErrorBox(error, kTitle + "GetQslStatus");
    }
    return status;
}
