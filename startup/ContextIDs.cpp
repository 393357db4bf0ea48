#include "startup/ContextIDs.h"

#include "platform/files/AppPath.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/Help.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

QPointer<QWidget> g_owner;
QString g_helpFile;

constexpr const char *kHelpProperty = "HelpContextID";

// The topic numbers of the windows that carry one; every other window has none.
const QHash<QString, int> &WindowTopics()
{
    static const QHash<QString, int> topics = {
        {"frmMain", 10},
        {"frmAccount", 50},
        {"frmOption", 50},
        {"frmSysinfo", 60},
        {"frmDokVerwaltung", 80},
        {"frmTipOfTheDay", 100},
        {"frmDok", 110},
        {"frmGSQA", 120},
        {"frmMerkzettel", 130},
        {"frmSearchQso", 140},
        {"frmFrequenzliste", 170},
        {"frmStatistikQsoAllgemein", 170},
        {"frmDbUpdate", 180},
        {"frmLabelWizard", 200},
        {"frmCallbook", 210},
        {"frmSchedule", 220},
        {"frmLogbuch", 230},
        {"frmEarthTime", 250},
        {"frmBackup", 260},
        {"frmCompressRepair", 280},
        {"frmDokStand", 290},
        {"frmOrganisationen", 310},
    };
    return topics;
}

// The options dialog replaces its topic whenever one of its tabs is clicked.
const QHash<QString, int> &OptionTabTopics()
{
    static const QHash<QString, int> topics = {
        {"&Vorgaben", 50},
        {"Op&tionen", 60},
        {"&Pfade", 70},
        {"&Externe Programme", 80},
        {"&Datensicherung", 100},
    };
    return topics;
}

void Run(int command, int topic, const QString &anchor = {})
{
    RunHelp(g_owner, g_helpFile, command, topic, anchor);
}

} // namespace

void InitHelp(QWidget *owner)
{
    g_owner = owner;
    QString folder = AppPath().trimmed();
    if (!folder.endsWith('/'))
        folder += '/';
    g_helpFile = folder + QStringLiteral("Murvex-Hilfe/index.html");
}

QString HelpFilePath() { return g_helpFile; }

void QuitHelp() { Run(HelpCommand::Quit, 0); }
void ShowHelpContext(int topic, const QString &anchor)
{
    Run(HelpCommand::Context, topic, anchor);
}
void ShowHelpContents() { Run(HelpCommand::Contents, 0); }
void ShowHelpIndex() { Run(HelpCommand::Finder, 0); }

int HelpTopicFor(const QString &windowName) { return WindowTopics().value(windowName, 0); }

QStringList HelpTopicWindows()
{
    QStringList names = WindowTopics().keys();
    names.sort();
    return names;
}

int OptionTabHelpTopic(const QString &tabCaption) { return OptionTabTopics().value(tabCaption, 0); }

void SetHelpContextID(QWidget *widget, int topic)
{
    if (widget)
        widget->setProperty(kHelpProperty, topic);
}

int HelpContextID(const QWidget *widget)
{
    return widget ? widget->property(kHelpProperty).toInt() : 0;
}

int EffectiveHelpContextID(const QWidget *focused)
{
    for (const QWidget *w = focused; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const int topic = HelpContextID(w))
            return topic;
    return 0;
}

void AttachHelp(QWidget *window)
{
    if (!window)
        return;
    SetHelpContextID(window, HelpTopicFor(window->objectName()));
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, Handler([window] {
        QWidget *focused = QApplication::focusWidget();
        const int topic = EffectiveHelpContextID(focused && window->isAncestorOf(focused)
                                                     ? focused : window);
        // A page that several windows share has a section named after each of them.
        if (topic != 0)
            ShowHelpContext(topic, window->objectName());
    }));
}
