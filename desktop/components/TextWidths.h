#pragma once
// Widths measured from the texts a control shows. A column or a box laid out
// with a fixed pixel width for a text of known form (a date, a header, a step
// name, a combo box's entries) is as wide as that text in the control's font,
// and never narrower than the width it was laid out with: a larger font or
// another platform's font then never cuts the text.

#include <QFont>
#include <QString>

#include <initializer_list>
#include <span>

class QFontMetrics;

namespace desktop::components {

// "yyyy-mm-dd" written with the font's widest digit: no date of that form is wider.
QString WidestDate(const QFontMetrics& metrics);

// The widest of `texts` in `font` with `padding` pixels on each side, and at
// least `least`. A column laid out hidden (least 0) stays hidden.
int MeasuredWidth(const QFont& font, std::span<const QString> texts, int padding, int least);
int MeasuredWidth(const QFont& font, std::initializer_list<QString> texts, int padding, int least);

// A date column that shows the first ten characters ("yyyy-mm-dd") of a
// stored date under `header`, written `padding` pixels in, at least `least` wide.
int DateColumnWidth(const QFont& font, const QString& header, int padding, int least);

}  // namespace desktop::components
