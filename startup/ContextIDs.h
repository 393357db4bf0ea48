#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The help calls of the windows. InitHelp names the owner window and the help file (the
// contents page of the help set "Murvex-Hilfe" in the program folder); the others open a
// numbered topic, the contents or the index, or close the help window.
void InitHelp(QWidget *owner);
void QuitHelp();
// `anchor`: the section of the topic's page to open at (see RunHelp).
void ShowHelpContext(int topic, const QString &anchor = {});
void ShowHelpContents();
void ShowHelpIndex();

// The help file set by the last InitHelp (empty before).
QString HelpFilePath();

// F1 topics. A window names itself (its objectName) and AttachHelp gives it its topic number
// and the F1 key; F1 opens the topic of the focused control, else of its window (0 = none),
// at the page's section named after the window when it has one.
int HelpTopicFor(const QString &windowName);
// The windows that carry a topic from the start, by name. Each of them calls AttachHelp
// when it is built.
QStringList HelpTopicWindows();
int OptionTabHelpTopic(const QString &tabCaption);
void AttachHelp(QWidget *window);
void SetHelpContextID(QWidget *widget, int topic);
int HelpContextID(const QWidget *widget);
// The topic F1 opens for this control: its own, or the nearest one of its parents.
int EffectiveHelpContextID(const QWidget *focused);
