#pragma once
// The pictures of the main window's image list ImagesButtons, drawn at any
// size (the list holds them at 16 x 16).

#include <QPainter>
#include <QPointF>

namespace desktop::pictures {

// Draws picture `index` (0 to 53) into the square of `size` pixels at `origin`.
void DrawButtonImage(QPainter& painter, QPointF origin, double size, int index);

// What the picture shows, for the contact sheets.
const char* ButtonImageName(int index);

}  // namespace desktop::pictures
