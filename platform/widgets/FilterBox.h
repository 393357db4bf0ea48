#pragma once
#include <QString>
#include <functional>

class FormBuilder;
class QComboBox;
class QToolButton;
class QWidget;

// The filter fields of the windows share one look and one behaviour: an editable box whose
// empty text means "no filter" and, to its right, the small button with the crossed-out
// funnel that empties it.
//
//   cbJahr = AddFilterBox(f, "cbJahr", 3240, 300, 1215, "Filter Jahr setzen.");
//   btnNoFilterJahr = AddClearFilterButton(f, "btnNoFilterJahr", 4500, 300,
//                                          "Filter Jahr aufheben.");
//   ClearFilterOnClick(btnNoFilterJahr, cbJahr, [this] { Evaluate(); });

// The box of a filter, `width` x 315 twips at (left, top). A typed text is the filter as it
// stands: it adds no entry to the list and is not completed from it, so only a pick from the
// list reports `activated`.
QComboBox *AddFilterBox(FormBuilder &form, const QString &name, int left, int top, int width,
                        const QString &toolTip, QWidget *parent = nullptr);

// The button that clears a filter field: 315 twips square at (left, top), reached by Tab.
QToolButton *AddClearFilterButton(FormBuilder &form, const QString &name, int left, int top,
                                  const QString &toolTip, QWidget *parent = nullptr);

// Empties a filter box's text without picking an entry: no filter.
void EmptyFilterBox(QComboBox *box);

// A click on `button` empties `field` (a filter box or a text field) and then runs `then`,
// where one is given.
void ClearFilterOnClick(QToolButton *button, QWidget *field, std::function<void()> then = {});
