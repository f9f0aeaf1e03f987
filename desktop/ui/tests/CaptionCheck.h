#pragma once
// Checks a desk or bench item's caption as it is drawn: every character of
// the name is in the lines the label draws, each line fits the label, the
// label is as high as its lines, and the ink of each line lies inside the
// label without touching its edges (nothing is clipped).

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <algorithm>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/ui/views/DeskItemsView.h"

namespace kelvo::test {

inline void ExpectCaptionDrawnWhole(const desktop::components::TKelvoDeskImage& control)
{
    auto* label = dynamic_cast<TDeskItemCaption*>(control.KelvoLabel());
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->text().toStdString());
    const QStringList lines = label->Lines();
    EXPECT_EQ(lines.join(QString()), label->text());
    EXPECT_EQ(label->height(), 16 * static_cast<int>(lines.size()));
    EXPECT_EQ(label->width(), control.width());
    EXPECT_FALSE(label->isHidden());
    const QFontMetrics metrics(label->font());
    // Ink: opaque dark pixels (the label draws no background of its own).
    const QImage shown = label->grab().toImage();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        SCOPED_TRACE(line.toStdString());
        if (line.isEmpty())
            continue;
        EXPECT_LE(metrics.horizontalAdvance(line), label->width() - 2);
        int first = shown.width();
        int last = -1;
        for (int y = static_cast<int>(i) * 16; y < static_cast<int>(i + 1) * 16 && y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (const QRgb pixel = shown.pixel(x, y); qAlpha(pixel) >= 128 && QColor(pixel).lightness() < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_GE(last, 0) << "line " << i << " is not drawn";
        EXPECT_GT(first, 0);
        EXPECT_LT(last, shown.width() - 1);
        EXPECT_GE(last - first + 1, metrics.boundingRect(line).width() - 3);
    }
}

}  // namespace kelvo::test
