#include "logbook/clsVorgaben.h"

#include "platform/core/Errors.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "startup/modGlobals.h"

#include <QRegularExpression>
#include <limits>

namespace {
const QString kSection = QStringLiteral("Vorgaben");

// A stored id as a 32-bit number: blanks around it are allowed, anything else that is no
// whole number is a type mismatch, a number beyond 32 bits an overflow.
qint32 idFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok) {
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        if (digits.match(trimmed).hasMatch())
            throw MurvexError(6, QStringLiteral("Überlauf"));
        throw MurvexError(13, QStringLiteral("Typen unverträglich"));
    }
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw MurvexError(6, QStringLiteral("Überlauf"));
    return qint32(value);
}

qint32 readId(const char *key)
{
    return idFromText(GetSetting(kSection, QLatin1String(key), QStringLiteral("0")));
}
}

clsVorgaben &NewQsoDefaults()
{
    static clsVorgaben instance;
    return instance;
}

void clsVorgaben::LoadVorgaben()
{
    try {
        m_rufzeichen = readId("Rufzeichen");
        m_dok = readId("Dok");
        m_locator = readId("Locator");
        m_frequenz = GetSetting(kSection, QStringLiteral("Frequenz"), QStringLiteral("7 MHz"));
        m_betriebsart = GetSetting(kSection, QStringLiteral("Betriebsart"), QStringLiteral("SSB"));
        m_station = readId("Station");
        m_antenne = readId("Antenne");
    } catch (const std::exception &error) {
        ShowErrorBox(error, QStringLiteral("clsVorgaben - LoadVorgaben"));
    }
}

bool clsVorgaben::SaveVorgaben()
{
    try {
        // The seven keys reach the file in one write; a failure there writes none of them.
        SettingsBatch batch;
        SaveSettingChecked(kSection, QStringLiteral("Rufzeichen"), QString::number(m_rufzeichen));
        SaveSettingChecked(kSection, QStringLiteral("Dok"), QString::number(m_dok));
        SaveSettingChecked(kSection, QStringLiteral("Locator"), QString::number(m_locator));
        SaveSettingChecked(kSection, QStringLiteral("Frequenz"), m_frequenz);
        SaveSettingChecked(kSection, QStringLiteral("Betriebsart"), m_betriebsart);
        SaveSettingChecked(kSection, QStringLiteral("Station"), QString::number(m_station));
        SaveSettingChecked(kSection, QStringLiteral("Antenne"), QString::number(m_antenne));
        batch.Commit();
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error, QStringLiteral("clsVorgaben - SaveVorgaben"));
        return false;
    }
}
