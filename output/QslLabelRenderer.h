#pragma once
#include "output/QslLabelSheet.h"

#include <QList>
#include <QRectF>

class PageSurface;

// Draws QSL labels on an A4 label sheet of two columns and seven rows. The sheet's margins
// and the gaps between labels come from the wizard in 1/100 mm; the labels are placed row by
// row, left then right, in the order given. Positions are in twips from the sheet's corner.
class QslLabelRenderer {
public:
    static constexpr int Columns = 2;
    static constexpr int Rows = 7;
    static constexpr int SheetWidth = 21000;  // 1/100 mm
    static constexpr int SheetHeight = 29700; // 1/100 mm
    static constexpr const char *FontName = "Liberation Sans";

    // Twips for a length in 1/100 mm.
    static double ToTwips(double hundredthsOfMm) { return hundredthsOfMm * 1440.0 / 2540.0; }

    // Where label `index` (from 0) stands on the sheet, in twips.
    static QRectF LabelRect(int index, const LabelMargins &margins);

    // Draws the labels on the surface: page set-up (A4 portrait, counted from the sheet's
    // corner), the labels, the end of the document. Throws the surface's errors.
    static void Draw(PageSurface &surface, const QList<QslLabel> &labels,
                     const LabelMargins &margins);

    // Draws one label into its rectangle. Every text is cut to the label's width, and a line
    // that would reach below the label is left out.
    static void DrawLabel(PageSurface &surface, const QslLabel &label, const QRectF &rect);
};
