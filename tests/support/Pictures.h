#pragma once
// Pictures for tests: pictures of one colour, and comparing colours with
// room for JPEG's loss.

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace kelvo::test {

inline QImage Solid(int w, int h, QColor color)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// A square picture of one colour.
inline QImage Picture(QColor color, int side = 48)
{
    return Solid(side, side, color);
}

// Whether two colours differ by less than 40 in each channel.
inline bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

}  // namespace kelvo::test
