#pragma once
// The one way to put a value into SQL text of the engine's dialect. Every place that builds a
// query from something a user typed or a file held goes through these, never through its own
// quoting.
#include <QString>

// A text as a quoted literal: 'O''Brien'. The value can never end the literal early.
QString SqlLiteral(const QString &value);

// A text whose wildcard characters (* ? # [) must match themselves inside a Like pattern:
// "A*B" becomes "A[*]B". Quote the result with SqlLiteral like any other text.
QString SqlLikeEscape(const QString &text);
