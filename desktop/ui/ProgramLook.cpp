/*
 * Builds one fixed light palette from a table of role colours and gives it, with the Fusion style,
 * to the application. Each table colour is written into the active, inactive and disabled groups.
 * A few disabled and inactive entries are then overridden: grey disabled texts and a pale
 * blue-grey highlight for disabled and background windows.
 */
#include "desktop/ui/ProgramLook.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

struct RoleColor {
    QPalette::ColorRole role;
    QColor color;
};

// The Windows system colours (window, button face, highlight, info tips).
const RoleColor kColors[] = {
    {QPalette::Window, QColor(240, 240, 240)},
    {QPalette::WindowText, QColor(0, 0, 0)},
    {QPalette::Base, QColor(255, 255, 255)},
    {QPalette::AlternateBase, QColor(246, 246, 246)},
    {QPalette::ToolTipBase, QColor(255, 255, 225)},
    {QPalette::ToolTipText, QColor(0, 0, 0)},
    {QPalette::PlaceholderText, QColor(109, 109, 109)},
    {QPalette::Text, QColor(0, 0, 0)},
    {QPalette::Button, QColor(240, 240, 240)},
    {QPalette::ButtonText, QColor(0, 0, 0)},
    {QPalette::BrightText, QColor(255, 255, 255)},
    {QPalette::Light, QColor(255, 255, 255)},
    {QPalette::Midlight, QColor(227, 227, 227)},
    {QPalette::Mid, QColor(160, 160, 160)},
    {QPalette::Dark, QColor(160, 160, 160)},
    {QPalette::Shadow, QColor(105, 105, 105)},
    {QPalette::Highlight, QColor(51, 153, 255)},
    {QPalette::HighlightedText, QColor(255, 255, 255)},
    {QPalette::Link, QColor(0, 102, 204)},
    {QPalette::LinkVisited, QColor(128, 0, 128)},
};

// Texts of disabled controls: the system's grey text.
const QColor kGrayText(109, 109, 109);

}  // namespace

QPalette ProgramPalette()
{
    QPalette palette;
    // The table is applied to all groups first, so the per-group overrides below are the ones that
    // stay.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const RoleColor& c : kColors)
            palette.setColor(group, c.role, c.color);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kGrayText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(191, 205, 219));
    // A window in the background keeps its selection visible, as Windows does.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(191, 205, 219));
    // Black text, because white would be hard to read on the pale inactive highlight.
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
    return palette;
}

void ApplyProgramLook(QApplication& app)
{
    // If the Fusion style cannot be created, the current style stays, but the palette is still
    // set.
    if (QStyle* fusion = QStyleFactory::create("Fusion"))
        app.setStyle(fusion);
    app.setPalette(ProgramPalette());
}
