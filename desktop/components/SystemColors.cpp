/*
 * Turns a TColor into a QColor: clNone becomes fully transparent, system colours come from the
 * Active group of the given palette, and any other value is split into its components by
 * ColorToRgb.
 */
#include "desktop/components/SystemColors.h"

namespace desktop::components {

QColor ResolveColor(TColor color, const QPalette& palette)
{
    if (color == platform::vcl::clNone)
        return QColor(Qt::transparent);
    if (IsSystemColor(color)) {
        switch (static_cast<uint32_t>(color)) {
        case static_cast<uint32_t>(clWindowText):
            return palette.color(QPalette::Active, QPalette::Text);
        case static_cast<uint32_t>(clWindow):
            return palette.color(QPalette::Active, QPalette::Base);
        case static_cast<uint32_t>(clBtnFace):
            return palette.color(QPalette::Active, QPalette::Button);
        case static_cast<uint32_t>(clHighlight):
            return palette.color(QPalette::Active, QPalette::Highlight);
        case static_cast<uint32_t>(clHighlightText):
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        // Any other system colour, named in the header or not, falls back to the palette's Window
        // colour.
        default:
            return palette.color(QPalette::Active, QPalette::Window);
        }
    }
    const platform::vcl::Rgb rgb = platform::vcl::ColorToRgb(color);
    // QColor built from three components is fully opaque.
    return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace desktop::components
