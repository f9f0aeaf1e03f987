#pragma once
// The picture of each file-type code of a tile (0 to 48), drawn at any size:
// the source of the tile picture lists and of the 16-pixel kind strip.

#include <QPainter>
#include <QPointF>

namespace desktop::pictures {

// Codes 0 to 48 have a picture; 0 is a knowledge element (NE).
inline constexpr int KindCodeCount = 49;

// Whether a code is one the program gives a meaning; the others (4, 24 to 26,
// 33, 34, 42, 44 to 46) share the picture of an unknown kind.
bool IsKnownKind(int code);

// A short description of the kind, for the contact sheets.
const char* KindName(int code);

// Draws the kind's picture into the square of `size` pixels at `origin`.
// A code out of range draws the unknown kind.
void DrawKind(QPainter& painter, QPointF origin, double size, int code);

}  // namespace desktop::pictures
