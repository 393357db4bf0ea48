#include "startup/clsFensterposition.h"

#include "platform/core/Errors.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFrame.h"

#include <QVariant>
#include <functional>

namespace {

const QString kSection = QStringLiteral("Fenster\\Position");

void Trapped(const QString &member, const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &error) {
        ShowErrorBox(error, QStringLiteral("clsFensterposition - ") + member);
    }
}

// Stores one key of a window's place; the caller's batch writes them all at once.
void Store(const QString &key, const QString &value) { SaveSetting(kSection, key, value); }

// A stored position or size in twips.
double ReadNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw MurvexError(13, QStringLiteral("Typen unverträglich"));
    return value;
}

int ToPixels(double twips) { return qRound(twips / TwipsPerPixel); }
double ToTwipsF(int pixels) { return double(pixels) * TwipsPerPixel; }
QString TwipsText(int pixels) { return QString::number(qlonglong(pixels) * TwipsPerPixel); }

int WindowState(const QWidget *form)
{
    if (form->windowState() & Qt::WindowMinimized)
        return 1;
    if (form->windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void SetWindowState(QWidget *form, int state)
{
    static const Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                             Qt::WindowMaximized};
    if (state < 0 || state > 2)
        throw MurvexError(380, QStringLiteral("Ungültiger Eigenschaftswert"));
    form->setWindowState(states[state]);
}

// Stands for a key that is not stored: no number reads like it.
const QString kNotStored = QStringLiteral("<nicht gespeichert>");

} // namespace

int clsFensterposition::BorderStyle(const QWidget *form)
{
    const QVariant declared = form->property("BorderStyle");
    if (declared.isValid())
        return declared.toInt();
    const bool fixed = form->minimumSize() == form->maximumSize();
    if ((form->windowFlags() & Qt::Tool) == Qt::Tool)
        return fixed ? 4 : 5;
    return fixed ? 1 : 2;
}

void clsFensterposition::SaveWindowPos(QWidget *tmpForm)
{
    Trapped(QStringLiteral("SaveWindowPos"), [&] {
        if (!tmpForm)
            throw MurvexError(91, QStringLiteral("Objektvariable nicht festgelegt"));
        const int style = BorderStyle(tmpForm);
        const QString name = tmpForm->objectName();
        const int state = WindowState(tmpForm);
        // The place of one window reaches the file in one write; a store that cannot write
        // it ends the member with its error box (the full disk named), and nothing is stored.
        SettingsBatch batch;
        Store(name + "Status", QString::number(state));
        // A minimised or maximised window keeps the geometry of its last normal close.
        if (state == 0) {
            const QPoint frame = FramePosition(tmpForm);
            Store(name + "Left", TwipsText(frame.x()));
            Store(name + "Top", TwipsText(frame.y()));
            if (IsSizable(style)) {
                const QSize size = FrameSize(tmpForm);
                Store(name + "Width", TwipsText(size.width()));
                Store(name + "Height", TwipsText(size.height()));
            }
        }
        batch.Commit();
    });
}

void clsFensterposition::LoadWindowPos(QWidget *tmpForm, std::optional<double> FrmLeft,
                                       std::optional<double> FrmTop)
{
    Trapped(QStringLiteral("LoadWindowPos"), [&] {
        if (!tmpForm)
            throw MurvexError(91, QStringLiteral("Objektvariable nicht festgelegt"));
        const int style = BorderStyle(tmpForm);
        const QString name = tmpForm->objectName();
        // Each value is applied as soon as it is read; the state comes last, so the normal
        // geometry stands behind a window that opens minimised or maximised.
        // The stored place is the frame's: it goes back there also when the window manager
        // adds the frame only once the window is shown.
        const double left = ReadNumber(
            GetSetting(kSection, name + "Left", QString::number(FrmLeft.value_or(100))));
        PlaceFrame(tmpForm, QPoint(ToPixels(left), FramePosition(tmpForm).y()));
        const double top = ReadNumber(
            GetSetting(kSection, name + "Top", QString::number(FrmTop.value_or(100))));
        PlaceFrame(tmpForm, QPoint(FramePosition(tmpForm).x(), ToPixels(top)));
        if (IsSizable(style)) {
            // The stored size is the frame's; a size not stored leaves the window as it is.
            const QMargins margins = ExpectedFrameMargins(tmpForm);
            QSize outer = tmpForm->size() + QSize(margins.left() + margins.right(),
                                                  margins.top() + margins.bottom());
            const QString width = GetSetting(kSection, name + "Width", kNotStored);
            if (width != kNotStored) {
                outer.setWidth(ToPixels(ReadNumber(width)));
                SizeFrame(tmpForm, outer);
            }
            const QString height = GetSetting(kSection, name + "Height", kNotStored);
            if (height != kNotStored) {
                outer.setHeight(ToPixels(ReadNumber(height)));
                SizeFrame(tmpForm, outer);
            }
        }
        KeepTitleBarOnScreen(tmpForm);
        const QString state = GetSetting(kSection, name + "Status", QStringLiteral("0"));
        bool ok = false;
        const int value = state.trimmed().toInt(&ok);
        if (!ok)
            throw MurvexError(13, QStringLiteral("Typen unverträglich"));
        SetWindowState(tmpForm, value);
    });
}

void clsFensterposition::CenterForm(QWidget *tmpSubForm)
{
    Trapped(QStringLiteral("CenterForm"), [&] {
        // Before the main window has set itself, a dialog keeps its own position.
        if (!m_mainForm || !tmpSubForm)
            return;
        const QRect main(FramePosition(m_mainForm), FrameSize(m_mainForm));
        const QRect sub(FramePosition(tmpSubForm), FrameSize(tmpSubForm));
        const float left = float(ToTwipsF(main.width())) / 2 + float(ToTwipsF(main.x()))
            - float(ToTwipsF(sub.width())) / 2;
        const float top = float(ToTwipsF(main.height())) / 2 + float(ToTwipsF(main.y()))
            - float(ToTwipsF(sub.height())) / 2;
        PlaceFrame(tmpSubForm, QPoint(ToPixels(left), ToPixels(top)));
        // Over a main window that stands mostly past an edge the dialog would too: its
        // title bar comes onto the screen, so the user can take it by it.
        KeepTitleBarOnScreen(tmpSubForm);
    });
}
