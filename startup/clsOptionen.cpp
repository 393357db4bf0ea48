#include "startup/clsOptionen.h"

#include "platform/AppPath.h"

clsOptionen::clsOptionen() : m_appPath(::AppPath()), m_appBuildId("2070") {}
void clsOptionen::setActualForm(QWidget *form) { m_actualForm = form; m_actualFormSet = true; }
QString clsOptionen::Zeitraum() const { return " Alle Daten"; }
void clsOptionen::setZeitraum(const QString &) {}
QString clsOptionen::TipOfTheDay() const { return "Yes"; }
void clsOptionen::setTipOfTheDay(const QString &) {}
QString clsOptionen::TipOfTheDayTip() const { return "0"; }
void clsOptionen::setTipOfTheDayTip(const QString &) {}
QString clsOptionen::LastVersion() const { return "2.07"; }
void clsOptionen::setLastVersion(const QString &) {}
QString clsOptionen::TipOfTheDayTag() const { return {}; }
void clsOptionen::setTipOfTheDayTag(const QString &) {}
bool clsOptionen::ShowUtc() const { return false; }
void clsOptionen::setShowUtc(bool) {}
bool clsOptionen::ShowMerkzettel() const { return false; }
void clsOptionen::setShowMerkzettel(bool) {}
void clsOptionen::LoadOptionen() {}
void clsOptionen::LoadBackup() {}
void clsOptionen::SaveOptionen() {}
void clsOptionen::SaveBackup() {}
