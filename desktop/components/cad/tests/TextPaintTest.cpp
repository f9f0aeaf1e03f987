// Painting text that shapes keep between paints: kept glyphs give the pixels
// of text shaped afresh, a text box lays its lines out again when its text,
// font, size, box or the zoom changes, and captions and ruler labels follow
// their texts. Each changed drawing is compared with a surface that paints
// the changed shape for the first time.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <utility>
#include <vector>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/Geometry.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad {
namespace {

using test::AddFigure;
using test::BoxNodes;

// The text drawn once without kept glyphs and twice with the same kept run
// (shaped at the first, taken from the run at the second).
struct ThreeDrawings {
    // Plain is drawn with a null run, so it is the reference that each kept drawing must equal
    // pixel for pixel.
    QImage Plain;
    QImage FirstKept;
    QImage SecondKept;
};

// Each of the three drawings gets its own 260 by 200 white image and a 96 dpi canvas, so only the
// text path can make them differ. The one run object lives across all three, which is what lets
// the third drawing reuse what the second stored.
ThreeDrawings DrawThreeTimes(const TFont& font, const QString& text, QPointF at, double zoom, double angle,
                             const std::function<void(QPainter&)>& prepare = {})
{
    ThreeDrawings out;
    TTextRun run;
    // The order of this list is the order of drawing: the reference first, then the empty run is
    // filled, then the filled run is read.
    for (QImage* image : {&out.Plain, &out.FirstKept, &out.SecondKept}) {
        *image = QImage(260, 200, QImage::Format_RGB32);
        image->fill(Qt::white);
        TCanvas canvas(*image, 96);
        // The hook runs on each canvas before its text, so a painter transform applies to the
        // reference and both kept drawings alike.
        if (prepare)
            prepare(canvas.Painter());
        TextOutRotated(canvas, at.x(), at.y(), zoom, angle, font, text, image == &out.Plain ? nullptr : &run);
    }
    return out;
}

// Counts every pixel that is not pure white; since each image starts white, this is the ink the
// text left.
int InkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    return n;
}

TEST(TextPaintTest, KeptGlyphsDrawThePixelsOfTextShapedAfresh)
{
    struct Face {
        const char* name;
        int size;
        uint8_t style;
    };
    // The faces mix plain, single and combined styles (strike-out with bold joined by bit-or) at
    // sizes from 7 to 11.
    const std::vector<Face> faces = {
        {"MS Sans Serif", 8, 0},   {"DejaVu Sans", 12, fsBold}, {"DejaVu Serif", 9, fsItalic},
        {"DejaVu Sans Mono", 7, 0}, {"DejaVu Sans", 10, fsUnderline}, {"Nimbus Sans", 11, fsStrikeOut | fsBold},
    };
    // The texts cover digits and punctuation, letter pairs that may join, accented and CJK
    // letters, a tab, a newline, a right-to-left script alone and mixed with Latin, and an empty
    // string.
    const std::vector<QString> texts = {
        QStringLiteral("Room 42"),       QStringLiteral("Area= 12.34mm2"), QStringLiteral("fi ffl WAVE"),
        QStringLiteral("Größe € ñ 中文"), QStringLiteral("a\tb"),           QStringLiteral("two\nlines"),
        QString::fromUtf8("שלום 12"),    QString::fromUtf8("abc שלום"),     QString(),
    };
    // Whole, half and odd fractions of pixels, at zooms that round the font
    // size differently, flat and turned.
    const std::vector<std::pair<QPointF, double>> places = {
        {{20, 40}, 0}, {{20.5, 40.5}, 0}, {{33.37, 71.81}, 0}, {{90.2, 60.7}, 0.4}, {{120, 40}, kPi / 2},
    };
    // Counts only the non-empty cases, so the final check proves the loops ran all the way
    // through.
    int compared = 0;
    for (const Face& face : faces) {
        TFont font;
        font.SetName(QString::fromLatin1(face.name));
        font.SetSize(face.size);
        font.SetStyle(face.style);
        font.SetColor(platform::vcl::clBlack);
        for (const QString& text : texts) {
            for (const auto& [at, angle] : places) {
                for (const double zoom : {1.0, 2.1}) {
                    const ThreeDrawings d = DrawThreeTimes(font, text, at, zoom, angle);
                    ASSERT_EQ(d.FirstKept, d.Plain) << face.name << " '" << text.toStdString() << "' " << at.x()
                                                    << "," << at.y() << " angle " << angle << " zoom " << zoom;
                    ASSERT_EQ(d.SecondKept, d.Plain) << face.name << " '" << text.toStdString() << "' " << at.x();
                    // The empty text must still draw alike with and without a run, but it leaves
                    // no ink, so it is kept out of the count and the ink check.
                    compared += !text.isEmpty();
                    if (!text.isEmpty()) {
                        // Without some ink, two blank images would pass both equality checks
                        // without testing anything.
                        ASSERT_GT(InkedPixels(d.Plain), 10) << face.name << " '" << text.toStdString() << "'";
                    }
                }
            }
        }
    }
    // 6 faces times 8 non-empty texts times 5 places times 2 zooms gives 480; the ninth, empty
    // text adds nothing.
    EXPECT_EQ(compared, 6 * 8 * 5 * 2);

    // A painter that is scaled or writes right to left draws alike as well.
    TFont font;
    // Only the size is set, so this font keeps its default name, style and colour.
    font.SetSize(10);
    // A scale, a translation by fractions of a pixel, and a right-to-left layout direction, each
    // set on the painter before the text is drawn.
    const std::vector<std::function<void(QPainter&)>> painters = {
        [](QPainter& p) { p.scale(1.5, 1.5); },
        [](QPainter& p) { p.translate(10.25, -3.5); },
        [](QPainter& p) { p.setLayoutDirection(Qt::RightToLeft); },
    };
    for (size_t i = 0; i < painters.size(); ++i) {
        const ThreeDrawings d = DrawThreeTimes(font, QStringLiteral("Level 2"), {40.3, 50.6}, 1.5, 0, painters[i]);
        EXPECT_EQ(d.FirstKept, d.Plain) << i;
        EXPECT_EQ(d.SecondKept, d.Plain) << i;
    }
}

// A single run is reused through a chain of changes, so what it kept for one drawing must never
// leak into the next.
TEST(TextPaintTest, AKeptRunShapesAgainWhenItsTextOrFontChanges)
{
    // One run, drawn with one text and font after another, draws each as a
    // fresh shaping does.
    TTextRun run;
    // With kept null the text is shaped afresh, which gives the reference for each step.
    auto draw = [&](const TFont& font, const QString& text, double zoom, TTextRun* kept) {
        QImage image(260, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(image, 96);
        TextOutRotated(canvas, 10.5, 20.25, zoom, 0, font, text, kept);
        return image;
    };
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetSize(10);
    // The first draw fills the empty run and must already equal a fresh shaping.
    const QImage first = draw(font, QStringLiteral("Room 1"), 1, &run);
    EXPECT_EQ(first, draw(font, QStringLiteral("Room 1"), 1, nullptr));
    QImage last = first;
    // Each change edits the font, text or zoom in place and the edits pile up: the "bold" step,
    // for example, draws "Room 2" at size 14 and zoom 2.5.
    const std::vector<std::pair<const char*, std::function<void(TFont&, QString&, double&)>>> changes = {
        {"text", [](TFont&, QString& t, double&) { t = QStringLiteral("Room 2"); }},
        {"size", [](TFont& f, QString&, double&) { f.SetSize(14); }},
        {"zoom", [](TFont&, QString&, double& z) { z = 2.5; }},
        {"bold", [](TFont& f, QString&, double&) { f.SetStyle(fsBold); }},
        {"family", [](TFont& f, QString&, double&) { f.SetName(QStringLiteral("DejaVu Serif")); }},
        {"colour", [](TFont& f, QString&, double&) { f.SetColor(clRed); }},
        {"underline", [](TFont& f, QString&, double&) { f.SetStyle(fsUnderline); }},
        {"plain again", [](TFont& f, QString&, double&) { f.SetStyle(0); }},
    };
    QString text = QStringLiteral("Room 1");
    double zoom = 1;
    for (const auto& [name, change] : changes) {
        change(font, text, zoom);
        const QImage kept = draw(font, text, zoom, &run);
        // The drawing must differ from the last one, so a run that drew its old glyphs again would
        // fail here or in the next check.
        EXPECT_NE(kept, last) << name;
        EXPECT_EQ(kept, draw(font, text, zoom, nullptr)) << name;
        last = kept;
    }
}

class TextBoxPaintTest : public ::testing::Test {
protected:
    static std::unique_ptr<TMyCAD> Surface(double zoom) { return test::WhiteSurface(zoom); }
    // A text box of two lines in 11-point letters at the left and top.
    static TMyText* TextBox(TMyCAD& cad)
    {
        // The box gets an explicit family, size, left justification and two lines, so each change
        // below alters one known property.
        TMyText* text = AddFigure<TMyText>(cad, BoxNodes(20, 15, 110, 50));
        text->Font().SetName(QStringLiteral("DejaVu Sans"));
        text->Font().SetSize(11);
        text->SetHAlignment(TAlignment::taLeftJustify);
        text->SetLines({QStringLiteral("Room 17"), QStringLiteral("Level 2")});
        return text;
    }
};

TEST_F(TextBoxPaintTest, ATextBoxLaysItsLinesOutAgainWhenWhatTheyDependOnChanges)
{
    // Each change runs on its own pair of new surfaces, so no change inherits another's state.
    const std::vector<std::pair<const char*, std::function<void(TMyCAD&, TMyText&)>>> changes = {
        {"text set", [](TMyCAD&, TMyText& t) { t.SetLines({QStringLiteral("Hall 3")}); }},
        {"line written", [](TMyCAD&, TMyText& t) { t.Lines()[1] = QStringLiteral("Level 9"); }},
        {"line added", [](TMyCAD&, TMyText& t) { t.Lines() << QStringLiteral("East"); }},
        {"font size", [](TMyCAD&, TMyText& t) { t.Font().SetSize(16); }},
        {"font family", [](TMyCAD&, TMyText& t) { t.Font().SetName(QStringLiteral("DejaVu Serif")); }},
        {"bold", [](TMyCAD&, TMyText& t) { t.Font().SetStyle(fsBold); }},
        {"colour", [](TMyCAD&, TMyText& t) { t.Font().SetColor(clRed); }},
        {"moved", [](TMyCAD&, TMyText& t) { t.OffsetBy(13.5, 7); }},
        {"narrowed (wraps)", [](TMyCAD&, TMyText& t) { t.SetNodes(BoxNodes(20, 15, 40, 50)); }},
        {"centred", [](TMyCAD&, TMyText& t) { t.SetHAlignment(TAlignment::taCenter); }},
        {"to the bottom", [](TMyCAD&, TMyText& t) { t.SetVAlignment(TVAlignment::vaBottom); }},
        {"turned", [](TMyCAD&, TMyText& t) { t.Rotate(t.GetCenter(), 0.5); }},
        {"zoomed", [](TMyCAD& cad, TMyText&) { cad.SetZoom(2.6); }},
        {"emptied (shows Info)",
         [](TMyCAD&, TMyText& t) {
             // With no lines left and Info set, the box must still draw something different from
             // before and match a fresh box in the same state.
             t.SetLines({});
             t.SetInfo(QStringLiteral("Nothing"));
         }},
    };
    const QRect area(0, 0, 420, 300);
    // For each change the box is painted twice, changed, and painted again; a second surface takes
    // the same change before its first paint, so it lays out from scratch.
    for (const auto& [name, change] : changes) {
        const auto painted = Surface(1.5);
        TMyText* text = TextBox(*painted);
        // The deep copy keeps the pixels as they were painted before the change.
        const QImage before = painted->RenderRect(area).copy();
        // Painted twice, so that the second paint draws what the first kept.
        EXPECT_EQ(painted->RenderRect(area), before) << name;
        // The change comes after two paints, so whatever the box kept from its layout is already
        // in place.
        change(*painted, *text);
        const QImage after = painted->RenderRect(area).copy();

        const auto fresh = Surface(1.5);
        // This surface is never painted before the change, so it shows what a first layout of the
        // changed box looks like.
        change(*fresh, *TextBox(*fresh));
        // The drawing must differ from before, so a change that failed to reach the pixels cannot
        // pass by matching the fresh surface.
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(after, fresh->RenderRect(area)) << name;
    }
}

TEST_F(TextBoxPaintTest, ATextBoxDrawsAlikeAtEachZoomItIsShownAt)
{
    const QRect area(0, 0, 500, 360);
    const auto cad = Surface(1);
    TextBox(*cad);
    const QImage atOne = cad->RenderRect(area).copy();
    // Going from zoom 1 to 3 and back must give each zoom's own drawing again, so nothing laid out
    // at one zoom may stay in use at the other.
    cad->SetZoom(3);
    const QImage atThree = cad->RenderRect(area).copy();
    EXPECT_NE(atThree, atOne);
    cad->SetZoom(1);
    EXPECT_EQ(cad->RenderRect(area), atOne);
    cad->SetZoom(3);
    EXPECT_EQ(cad->RenderRect(area), atThree);

    // A surface made at zoom 3 and never shown at 1 must match the drawing reached by changing the
    // zoom.
    const auto fresh = Surface(3);
    TextBox(*fresh);
    EXPECT_EQ(fresh->RenderRect(area), atThree);
    // At three times the size the letters cover several times the pixels.
    EXPECT_GT(InkedPixels(atThree), 4 * InkedPixels(atOne));
}

TEST_F(TextBoxPaintTest, CaptionsAndRulerLabelsFollowTheirTexts)
{
    const QRect area(0, 0, 420, 300);
    auto build = [](TMyCAD& cad) {
        // A red box with a caption from Info, with the caption placed at 50, 75.
        auto* box = AddFigure<test::TProbeBox>(cad, BoxNodes(20, 20, 60, 40));
        box->Brush().SetColor(clRed);
        box->SetInfo(QStringLiteral("Area= 1.00mm2"));
        box->SetCaptionPos({50, 75});
        // A ruler from 110, 40 to 230, 70, about 123.7 units long.
        auto* ruler = AddFigure<TMyRuleLine>(cad, {{110, 40}, {230, 70}});
        return std::make_pair(box, ruler);
    };
    const std::vector<std::pair<const char*, std::function<void(TMyCAD&, test::TProbeBox&, TMyRuleLine&)>>> changes = {
        {"caption text", [](TMyCAD&, test::TProbeBox& b, TMyRuleLine&) { b.SetInfo(QStringLiteral("Area= 2.50mm2")); }},
        {"caption font", [](TMyCAD&, test::TProbeBox& b, TMyRuleLine&) { b.Font().SetSize(14); }},
        {"ruler length", [](TMyCAD&, test::TProbeBox&, TMyRuleLine& r) { r.SetNode(1, {260, 70}); }},
        {"ruler label",
         [](TMyCAD&, test::TProbeBox&, TMyRuleLine& r) {
             // The label is set and also switched on, so that the change can show.
             r.SetUserInfo(QStringLiteral("Wall"));
             r.SetShowUserInfo(true);
         }},
        {"zoom", [](TMyCAD& cad, test::TProbeBox&, TMyRuleLine&) { cad.SetZoom(1.7); }},
    };
    // This follows the same pattern as the text box test: paint twice, change, paint, then compare
    // with a surface that takes the change before its first paint.
    for (const auto& [name, change] : changes) {
        const auto painted = Surface(1.2);
        auto [box, ruler] = build(*painted);
        const QImage before = painted->RenderRect(area).copy();
        EXPECT_EQ(painted->RenderRect(area), before) << name;
        change(*painted, *box, *ruler);
        const QImage after = painted->RenderRect(area).copy();

        const auto fresh = Surface(1.2);
        auto [freshBox, freshRuler] = build(*fresh);
        change(*fresh, *freshBox, *freshRuler);
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(after, fresh->RenderRect(area)) << name;
    }
}

}  // namespace
}  // namespace desktop::components::cad
