#pragma once
// A list of pictures, each kept at its own size with an optional transparent
// colour: the picture lists of desktop pages and the bench, and the lists the
// controls draw from. Controls that show a picture of the list repaint when
// it changes (Changed).

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <future>
#include <vector>

#include "platform/vcl/Colors.h"

class QPainter;

namespace desktop::components {

using platform::vcl::TColor;

// A copy of picture with every pixel of the colour transparent made fully
// transparent (ARGB32); clNone gives an opaque copy.
QImage MakeTransparent(const QImage& picture, TColor transparent);

class TBitmapList : public QObject {
    Q_OBJECT
public:
    explicit TBitmapList(QObject* parent = nullptr);
    ~TBitmapList() override;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

    // Adds a picture at the end and returns its index. transparentColor clNone
    // draws the picture opaque; any other colour leaves its pixels undrawn.
    int Add(const QImage& picture, TColor transparentColor = platform::vcl::clNone);
    // Adds a picture that `draw` makes the first time it is asked for, so that
    // a long list of pictures drawn in code costs nothing until one is shown.
    int AddDrawn(std::function<QImage()> draw, TColor transparentColor = platform::vcl::clNone);
    // Starts drawing, on another thread and in the order given, the pictures
    // among `indexes` that are drawn in code and not drawn yet, so that they
    // are ready when first asked for; asking for one before it is done waits
    // for it. Their `draw` must be safe on another thread (QPainter on a
    // QImage is, text included) and must not reach the list.
    void DrawAhead(const std::vector<int>& indexes);
    // Inserts before index (index == Count() appends); false when out of range.
    bool Insert(int index, const QImage& picture, TColor transparentColor = platform::vcl::clNone);
    // Replaces the picture and keeps the item's transparent colour; false when out of range.
    bool Replace(int index, const QImage& picture);
    bool Delete(int index);
    bool Move(int from, int to);
    void Clear();

    // The stored picture (a cheap shared copy); a null image when out of range.
    QImage Bitmap(int index) const;
    TColor TransparentColor(int index) const;
    bool SetTransparentColor(int index, TColor color);

    // The picture as it is drawn: pixels of its transparent colour made fully transparent.
    QImage DrawImage(int index) const;

    // Draw at a point in the picture's own size, or stretched over a rectangle
    // (nearest pixel, so the transparent colour keeps hard edges). Nothing is
    // drawn for an index out of range.
    void Draw(QPainter& painter, QPoint at, int index) const;
    void StretchDraw(QPainter& painter, const QRect& rect, int index) const;

signals:
    void Changed();

private:
    struct Item {
        mutable QImage picture;  // made by `draw` on first use when it is set
        TColor transparent = platform::vcl::clNone;
        mutable QImage drawn;  // cached DrawImage, made on first use
        mutable std::function<QImage()> draw;
        mutable std::shared_future<QImage> ahead;  // the drawing on another thread, when started
    };
    // The item's picture, drawn now (or waited for) when it has not been yet.
    static const QImage& Picture(const Item& item);
    std::vector<Item> items_;
    // The thread drawing ahead; waited for before the list goes.
    std::shared_future<void> drawing_;
};

}  // namespace desktop::components
