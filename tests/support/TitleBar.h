#pragma once
// What a window manager's title bar needs, measured by the tests on their
// own: the title as the window system shows it ("New Desktop — Kelvo
// Desktop") in the bold application font, with room for a window manager's
// icon and three buttons.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace kelvo::test {

inline int TitleNeed(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QString name = QGuiApplication::applicationDisplayName();
    const QString shown = title == name ? title : title + QString::fromUtf8(" \u2014 ") + name;
    return QFontMetrics(font).horizontalAdvance(shown) + 100;
}

}  // namespace kelvo::test
