#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;

// What the entry fields of a window do when the user enters and leaves them, shared by every
// window with date, time and zone fields (main window, quick entry, logbook list).
//
// A window creates one LeaveRules object and names each field with what happens when the
// field is left (a rule) and, where it matters, when it is entered. A rule runs when the
// focus goes from the field to another control; not when another window or a popup takes the
// focus (the user comes back to the same visit), and not for the control the focus was
// heading to while a refused rule moves the focus back (RefocusField).
//
//   m_rules = new LeaveRules(this);
//   m_rules->Watch(txtDatum, [this] { return m_rules->DateRule(txtDatum, false); },
//                  [this] { SelData(txtDatum); });
//   m_rules->Watch(txtCqZone, [this] { return m_rules->ZoneRule(txtCqZone, 40); });
//   ...
//   // Enter pressed a default button: the focused field is left in effect.
//   if (!m_rules->RunFocusedRule())
//       return; // the rule refused the value; the focus is back in that field
class LeaveRules : public QObject {
    Q_OBJECT
public:
    // A rule returns False when it refused the value (and put the focus back).
    using Rule = std::function<bool()>;
    using Visit = std::function<void()>;

    explicit LeaveRules(QObject *parent = nullptr);

    // Runs `onLeave` each time the user leaves `field`, and `onEnter` when a new visit of the
    // field begins. Either may be empty.
    void Watch(QWidget *field, Rule onLeave, Visit onEnter = {});

    // The watched field being visited now, or nullptr.
    QWidget *FocusedField() const { return m_current; }

    // Runs the leave rule of the field being visited, as if it were left now; the visit goes
    // on. True when there is none or the rule accepted the value.
    bool RunFocusedRule();

    // Puts the focus back into `field` after its rule refused a value, without running the
    // rule of the control the focus was heading to; the field's visit begins anew.
    void RefocusField(QWidget *field);

    // A date field: the typed date completed from the current UTC date and shown as
    // "dd.mm.yyyy". With `emptyAllowed` an empty field stays empty; otherwise it becomes
    // today's UTC date. A date that cannot be completed keeps its text and the focus (the
    // completion has shown its message); the result is then False.
    bool DateRule(QLineEdit *field, bool emptyAllowed);
    // A time field likewise, completed from the current UTC time, shown as "hh:nn:ss".
    bool TimeRule(QLineEdit *field);
    // A zone field: trimmed; no number or 0 empties it silently; a number outside 1 ..
    // `upperBound` gives the warning "Ungültiger Wert !!!" and the focus back, the text kept.
    bool ZoneRule(QLineEdit *field, int upperBound);
    // A DOK or locator field: trimmed and in upper case.
    static bool UpperCaseRule(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Handlers {
        Rule onLeave;
        Visit onEnter;
    };
    void BeginVisit(QWidget *field);

    QHash<QObject *, Handlers> m_fields;
    QPointer<QWidget> m_current;
    bool m_refocusing = false;
};
