// The text box: wrapping, placing and drawing its lines.
#include <algorithm>
#include <limits>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/ShapeStream.h"

namespace desktop::components::cad {

// The caller's later edits cannot be seen here, so the extent is marked changed before the list is
// handed out.
QStringList& TMyText::Lines()
{
    ExtentChanged();
    return lines_;
}

void TMyText::SetLines(const QStringList& lines)
{
    lines_ = lines;
    ExtentChanged();
}

void TMyText::SetHAlignment(TAlignment alignment)
{
    hAlignment_ = alignment;
    ExtentChanged();
}

void TMyText::SetVAlignment(TVAlignment alignment)
{
    vAlignment_ = alignment;
    ExtentChanged();
}

void TMyText::SetWordWrap(bool on)
{
    wordWrap_ = on;
    ExtentChanged();
}

void TMyText::Assign(const TMyShape& source)
{
    TMyRectangle::Assign(source);
    // Unlike the picture box, this accepts a source that is a TMyText or any class derived from
    // it.
    const auto* text = dynamic_cast<const TMyText*>(&source);
    if (!text || text == this)
        return;
    isBorder_ = text->isBorder_;
    isSolid_ = text->isSolid_;
    lines_ = text->lines_;
    hAlignment_ = text->hAlignment_;
    vAlignment_ = text->vAlignment_;
    wordWrap_ = text->wordWrap_;
    ExtentChanged();
}

// Example with width 10 and every letter 4 wide: "abcde" is 20 wide. k stops at 3 because "abc" is
// 12 wide, so "ab" is taken. Then "cd" is taken, and "e" fits whole and ends the line.
QStringList TMyText::WrapLines(const QStringList& lines, int width, const std::function<int(const QString&)>& widthOf)
{
    QStringList out;
    for (const QString& line : lines) {
        if (widthOf(line) <= width) {
            out << line;
            continue;
        }
        // Ever longer beginnings of the rest, until one is too wide: the
        // beginning before it is a line. A letter wider than the box is a
        // line of its own, so every line takes at least one letter.
        QString rest = line;
        while (!rest.isEmpty()) {
            qsizetype k = 1;
            while (k <= rest.size() && widthOf(rest.left(k)) <= width)
                ++k;
            if (k > rest.size()) {
                out << rest;
                break;
            }
            // When even the first letter is too wide, k stays 1 and take is still 1, so the loop
            // always moves forward.
            const qsizetype take = std::max<qsizetype>(1, k - 1);
            out << rest.left(take);
            rest = rest.mid(take);
        }
    }
    return out;
}

std::vector<TMyText::PlacedLine> TMyText::Layout(const std::function<QSize(const QString&)>& measure,
                                                 TMyPoint* pivot) const
{
    // Lines are placed in the box's unturned frame. The screen corners are turned back about the
    // pivot, and their bounds give the origin.
    const TMyPoint q = Pivot();
    if (pivot)
        *pivot = q;
    // The top-left corner of the box in its unturned frame.
    TArrMyPoint flat;
    for (int i = 0; i < std::min(4, NodeCount()); ++i)
        flat.push_back(RotatePoint(ScreenNode(i), q, -Angle()));
    const TMyRect bounds = BoundsOfPoints(flat);
    const double ox = bounds.Left;
    const double oy = bounds.Top;
    const double z = Zoom();
    // The box's zoomed size in 64 bits and the places in doubles: a damaged
    // file may give the box any size, which must not overflow here.
    const auto bw = static_cast<double>(RoundSaturated(z * UnrotatedWidth()));
    const auto bh = static_cast<double>(RoundSaturated(z * UnrotatedHeight()));

    std::vector<PlacedLine> placed;
    // The wrap width is the zoomed width held inside the range of int, so a negative width wraps
    // as width 0.
    const int wrapWidth = static_cast<int>(std::clamp(bw, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    const QStringList shown =
        wordWrap_ ? WrapLines(lines_, wrapWidth, [&](const QString& t) { return measure(t).width(); }) : lines_;
    // With no lines, Info is centred both ways whatever the alignments; an empty Info gives no
    // lines.
    if (shown.isEmpty()) {
        if (Info().isEmpty())
            return placed;
        const QSize e = measure(Info());
        placed.push_back({Info(), QPointF(ox + (bw - e.width()) / 2.0, oy + (bh - e.height()) / 2.0), e});
        return placed;
    }
    const auto n = static_cast<double>(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QSize e = measure(shown[i]);
        const double w = e.width();
        const double h = e.height();
        // A line is centred by default. Left and right justify move it to an edge, and any other
        // alignment stays centred.
        double x = ox + (bw - w) / 2;
        if (hAlignment_ == TAlignment::taLeftJustify)
            x = ox;
        else if (hAlignment_ == TAlignment::taRightJustify)
            x = ox + bw - w;
        const auto row = static_cast<double>(i);
        double y = oy + (bh - n * h) / 2 + row * h;
        if (vAlignment_ == TVAlignment::vaTop)
            y = oy + row * h;
        else if (vAlignment_ == TVAlignment::vaBottom)
            y = oy + bh - (n - row) * h;
        placed.push_back({shown[i], QPointF(x, y), e});
    }
    return placed;
}

TMyPoint TMyText::Pivot() const
{
    // The box turns about the centre of its top group.
    const TMyShape* top = SurfaceOf().TopGroupOf(const_cast<TMyText*>(this));
    // When the surface gives no top group, the box's own screen centre is the pivot.
    return (top ? top : this)->GetScreenCenter();
}

std::vector<TMyText::DrawnLine>& TMyText::LinesToDraw(TCanvas& canvas)
{
    DrawnLayout& d = drawn_;
    const double z = Zoom();
    const TMyPoint q = Pivot();
    // Comparing the lists costs little: a list that was not written shares its data with the kept copy.
    if (d.Valid && d.Revision == ExtentRevision() && d.Lines == lines_ && d.Info == Info() &&
        d.HAlignment == hAlignment_ && d.VAlignment == vAlignment_ && d.WordWrap == wordWrap_ && d.Zoom == z &&
        d.PixelsPerInch == canvas.PixelsPerInch() && d.Printer == canvas.IsPrinter() && d.Angle == Angle() &&
        d.Pivot == q && d.Nodes == Nodes())
        return d.Drawn;
    const std::vector<PlacedLine> lines =
        Layout([&](const QString& t) { return TextExtentRotated(canvas, t, Font(), z, Angle()); });
    // A line keeps its glyphs where its text stays (the run shapes again when the font changed).
    d.Drawn.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        d.Drawn[i].Text = lines[i].Text;
        // Each origin is turned forward about the pivot by the angle, reversing the turn back that
        // Layout applied to the corners.
        d.Drawn[i].At = RotatePoint(MyPoint(lines[i].Origin.x(), lines[i].Origin.y()), q, Angle());
    }
    d.Valid = true;
    d.Revision = ExtentRevision();
    d.Lines = lines_;
    d.Info = Info();
    d.HAlignment = hAlignment_;
    d.VAlignment = vAlignment_;
    d.WordWrap = wordWrap_;
    d.Zoom = z;
    d.PixelsPerInch = canvas.PixelsPerInch();
    d.Printer = canvas.IsPrinter();
    d.Angle = Angle();
    d.Pivot = q;
    d.Nodes = Nodes();
    return d.Drawn;
}

void TMyText::Draw(TCanvas& canvas)
{
    ApplyStyle(canvas);
    if (isBorder_)
        DrawBox(canvas);
    const double z = Zoom();
    // Hollow letters: their outlines are recorded and stroked with the pen.
    if (!isSolid_)
        canvas.BeginPath();
    // Each line's Run is passed by pointer, so what TextOutRotated stores there stays with the
    // kept line across paints.
    for (DrawnLine& line : LinesToDraw(canvas))
        TextOutRotated(canvas, line.At.X, line.At.Y, z, Angle(), Font(), line.Text, &line.Run);
    if (!isSolid_) {
        canvas.EndPath();
        canvas.StrokePath();
    }
}

void TMyText::FlipHorz()
{
    TMyRectangle::FlipHorz();
    // A box with fewer than four corners keeps them. Only a turned box gets half a circle more; an
    // unturned box keeps angle 0.
    if (NodeCount() >= 4)
        SetNodes({Node(1), Node(0), Node(3), Node(2)});
    if (Angle() != 0)
        StoreAngle(static_cast<float>(Angle() + kPi));
}

void TMyText::FlipVert()
{
    TMyRectangle::FlipVert();
    // Corners 0 and 3 swap, and so do corners 1 and 2; a box with fewer than four corners keeps
    // them.
    if (NodeCount() >= 4)
        SetNodes({Node(3), Node(2), Node(1), Node(0)});
    if (Angle() != 0)
        StoreAngle(static_cast<float>(Angle() + 2 * kPi));
}

void TMyText::UpdateInfo(QString& text) { text = Info(); }

QRectF TMyText::ScreenExtent() const
{
    QRectF extent = TMyRectangle::ScreenExtent();
    const double z = Zoom();
    const int ppi = SurfaceOf().PixelsPerInch();
    TMyPoint q;
    // Lines are measured at the surface's resolution, not a canvas's, and each line's padded
    // rectangle is turned about the same pivot as in Draw.
    const std::vector<PlacedLine> lines = Layout([&](const QString& t) { return TextExtent(t, Font(), z, ppi); }, &q);
    TArrMyPoint corners;
    for (const PlacedLine& line : lines) {
        // Generous: the letters are drawn heavier than they are measured.
        const double w = line.Extent.width();
        const double left = line.Origin.x() - w / 4 - 2;
        const double right = line.Origin.x() + w * 1.25 + 2;
        const double top = line.Origin.y() - 2;
        const double bottom = line.Origin.y() + line.Extent.height() + 2;
        for (const TMyPoint p : {MyPoint(left, top), MyPoint(right, top), MyPoint(left, bottom), MyPoint(right, bottom)})
            corners.push_back(RotatePoint(p, q, Angle()));
    }
    // With no lines and no Info, the rectangle's own extent is returned.
    if (corners.empty())
        return extent;
    const TMyRect b = BoundsOfPoints(corners);
    return extent.united(QRectF(QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom)));
}

void TMyText::SaveToStream(TStreamWriter& writer) const
{
    TMyRectangle::SaveToStream(writer);
    writer.WriteBoolean(isBorder_);
    writer.WriteBoolean(isSolid_);
    // The line count comes first, then each line as counted text, then the vertical alignment
    // before the horizontal one, matching the order LoadFromStream reads.
    writer.WriteInt32(static_cast<int32_t>(lines_.size()));
    for (const QString& line : lines_)
        writer.WriteCountedText(line);
    writer.WriteByte(static_cast<uint8_t>(vAlignment_));
    writer.WriteByte(static_cast<uint8_t>(hAlignment_));
    writer.WriteBoolean(wordWrap_);
}

void TMyText::LoadFromStream(TStreamReader& reader)
{
    TMyRectangle::LoadFromStream(reader);
    isBorder_ = reader.ReadBoolean();
    isSolid_ = reader.ReadBoolean();
    // Older files keep no lines: the box keeps its default alignments.
    if (FileVersionOrder(SurfaceOf().FileVersion()) == kVersionXPa) {
        const int count = reader.ReadCount(4);
        lines_.clear();
        // The loop stops as soon as the reader reports a failure, even if fewer lines than the
        // count were read.
        for (int i = 0; i < count && reader.Ok(); ++i)
            lines_ << reader.ReadCountedText();
        vAlignment_ = static_cast<TVAlignment>(reader.ReadByte());
        hAlignment_ = static_cast<TAlignment>(reader.ReadByte());
        wordWrap_ = reader.ReadBoolean();
    }
    ExtentChanged();
}

}  // namespace desktop::components::cad
