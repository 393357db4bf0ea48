#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// Windows are laid out from tables in twips (1440 per inch; 15 twips = 1 pixel at 96 dpi), so
// the numbers in the code can be checked against the layout tables they come from.
constexpr int TwipsPerPixel = 15;
inline int Twips(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
inline int ToTwips(int pixels) { return pixels * TwipsPerPixel; }

class QDialog;

// A dialog of fixed size (client area in twips) with a close box, without minimise and
// maximise buttons and without its own task-bar entry.
void MakeFixedDialog(QDialog *dialog, int widthTwips, int heightTwips);

// Places controls on a window by twips. Each control gets its objectName, caption and tool tip.
class FormBuilder {
public:
    explicit FormBuilder(QWidget *form) : m_form(form) {}

    // Sets the client size of the window in twips.
    void clientSize(int widthTwips, int heightTwips);

    template <typename T>
    T *add(const QString &name, int left, int top, int width, int height,
           const QString &caption = QString(), const QString &toolTip = QString(),
           QWidget *parent = nullptr)
    {
        T *control = new T(parent ? parent : m_form);
        place(control, name, left, top, width, height, caption, toolTip);
        return control;
    }

    // Widens a caption label or check box whose caption needs more room than the table gave
    // it (the program's font runs wider than the one the tables were drawn for); its place
    // and height stay.
    static void FitCaption(QWidget *control);

    // Widens a window of fixed size whose caption would not show whole in its title bar (a
    // window manager puts its buttons there too); the controls keep their places, moved by
    // half the added width so they stay centred.
    static void FitTitle(QWidget *window);

    // Lets a word-wrapped label show its whole text inside its box: where the program's font
    // would need more lines than the box holds, the label's font becomes smaller (not below
    // 6 points) until the text fits; its place and size stay.
    static void FitWrappedCaption(QLabel *label);

    // The layouts measure a control inside a titled frame from the frame's top edge and
    // leave the title a band of kFrameTitleBand twips above the first row: a caption that
    // stands on the frame's top border line. This platform's style sets the title above the
    // line, so the band is taller; every control inside such a frame moves down by the
    // pixels the band lacks, so its first row stands below the line. 0 for any other parent.
    static constexpr int kFrameTitleBand = 240;
    static int FrameTitleShift(const QWidget *parent);

    // Sets name, geometry (inside a titled frame moved down by FrameTitleShift), caption
    // (where the control has one) and tool tip.
    static void place(QWidget *control, const QString &name, int left, int top, int width,
                      int height, const QString &caption = QString(),
                      const QString &toolTip = QString());

private:
    QWidget *m_form;
};
