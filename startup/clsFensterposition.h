#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// Remembers where the user left the free-standing windows and puts them back there, and
// centres dialogs over the main window. Positions are kept in twips in the settings store,
// section "Fenster\Position", keys window name + "Status", "Left", "Top", "Width", "Height".
//
// A window tells its border style through the dynamic property "BorderStyle" (0 none,
// 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window);
// without it a window of fixed size counts as fixed single, any other as sizable.
class clsFensterposition {
public:
    void SaveWindowPos(QWidget *tmpForm);
    void LoadWindowPos(QWidget *tmpForm, std::optional<double> FrmLeft = std::nullopt,
                       std::optional<double> FrmTop = std::nullopt);
    void CenterForm(QWidget *tmpSubForm);
    void setAppName(const QString &tmpAppName) { m_appName = tmpAppName; }
    void setMainForm(QWidget *tmpMainForm) { m_mainForm = tmpMainForm; }

    // The border style of a window as the object reads it.
    static int BorderStyle(const QWidget *form);
    static bool IsSizable(int borderStyle) { return borderStyle == 2 || borderStyle == 5; }

private:
    QString m_appName;
    QPointer<QWidget> m_mainForm;
};
