/*
 * Measures texts in a font to widen fixed layout widths. WidestDate builds a worst-case date from
 * the widest digit. MeasuredWidth takes the widest padded text, but never less than the laid-out
 * width, and DateColumnWidth combines the two for a date column and its header.
 */
#include "desktop/components/TextWidths.h"

#include <QFontMetrics>

#include <algorithm>

namespace desktop::components {

QString WidestDate(const QFontMetrics& metrics)
{
    QChar widest = '0';
    // Only a strictly wider digit replaces the current one, so on a tie the lower digit, starting
    // from '0', is kept.
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    return QString("%1-%2-%3").arg(QString(4, widest), QString(2, widest), QString(2, widest));
}

int MeasuredWidth(const QFont& font, std::span<const QString> texts, int padding, int least)
{
    // A zero or negative least returns 0 without measuring anything.
    if (least <= 0)
        return 0;
    const QFontMetrics metrics(font);
    int width = least;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + 2 * padding);
    return width;
}

int MeasuredWidth(const QFont& font, std::initializer_list<QString> texts, int padding, int least)
{
    return MeasuredWidth(font, std::span<const QString>(texts.begin(), texts.size()), padding, least);
}

int DateColumnWidth(const QFont& font, const QString& header, int padding, int least)
{
    return MeasuredWidth(font, {WidestDate(QFontMetrics(font)), header}, padding, least);
}

}  // namespace desktop::components
