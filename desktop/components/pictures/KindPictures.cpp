/*
 * Maps each tile kind code to a picture and a short name. `DrawKind` builds a `Pen` for the square
 * being painted and dispatches on the code to a motif from Motifs or to a local composer.
 * `DrawOffice` stacks a page, a letter badge and a variant badge; `DrawClip` pairs a media
 * pictogram with a range or scissors badge. `IsKnownKind`, `KindName` and `DrawKind` each decide
 * per code on their own, so a new code needs a case in each of them.
 */
#include "desktop/components/pictures/KindPictures.h"

#include "desktop/components/pictures/Motifs.h"

namespace desktop::pictures {

namespace c = kit::colour;
using kit::Pen;
using motif::PageContent;

namespace {

// Chooses which badge `DrawOffice` puts in the lower right; each enumerator maps to exactly one
// badge motif in the switch below.
enum class Variant { Document, Selection, Snapshot };

// One application's look: the letter for `LetterBadge`, the badge colour, and what is drawn inside
// the page.
struct Office {
    char letter;
    QColor colour;
    PageContent content;
};

// An Office document: its page, the application badge at the lower left and,
// in the lower right, the badge that tells the tile's variant.
void DrawOffice(const Pen& pen, const Office& app, Variant variant)
{
    motif::Page(pen, 9, 0, 22, 31, app.content);
    motif::LetterBadge(pen.Sub(0, 10, 20), app.letter, app.colour);
    // At offset 18 with size 14 the badge square ends at 32, the far edge of the 32-unit design
    // square that the motifs draw in.
    const Pen badge = pen.Sub(18, 18, 14);
    switch (variant) {
    case Variant::Document: motif::LinkBadge(badge); break;
    case Variant::Selection: motif::SelectionBadge(badge); break;
    case Variant::Snapshot: motif::CameraBadge(badge); break;
    }
}

// The five applications drawn by `DrawOffice`; `'A'` has no case of its own in the letter tables,
// so Acrobat gets their default shapes.
const Office Word{'W', c::Word, PageContent::Lines};
const Office Excel{'X', c::Excel, PageContent::Grid};
const Office PowerPoint{'P', c::PowerPoint, PageContent::Slide};
const Office Visio{'V', c::Visio, PageContent::Shapes};
const Office Acrobat{'A', c::Acrobat, PageContent::Band};

// The page spans 5 to 27 across, near the middle of the square, while `DrawOffice` shifts its page
// to 9 to 31 so that the badges overlap its left and right sides.
void FullPage(const Pen& pen, PageContent content, const QColor& paper = c::Paper)
{
    motif::Page(pen, 5, 1, 22, 30, content, paper);
}

enum class ClipMedia { Audio, Video };
enum class ClipMark { Range, Cut };

// A media pictogram above the clip's range bar, or with the scissors of a cut clip.
void DrawClip(const Pen& pen, ClipMedia media, ClipMark mark)
{
    // A range clip shrinks the pictogram to a 22-unit square beside the range bar. A cut clip
    // keeps a 27-unit pictogram and lays the scissors badge over its lower right.
    const bool video = media == ClipMedia::Video;
    if (mark == ClipMark::Range) {
        const Pen top = pen.Sub(5, 0, 22);
        video ? motif::FilmStrip(top) : motif::Speaker(top);
        motif::RangeBadge(pen.Sub(0, 18, 32));
    } else {
        const Pen main = pen.Sub(0, 0, 27);
        video ? motif::FilmStrip(main) : motif::Speaker(main);
        motif::ScissorsBadge(pen.Sub(17, 17, 15));
    }
}

void DrawUnknown(const Pen& pen) { FullPage(pen, PageContent::Question); }

}  // namespace

// Checks the list of unused codes before the range test, so an unused code inside 0 to 48 is still
// rejected. For example, 24 gives false, 47 gives true, and 49 or -1 give false through the
// default branch.
bool IsKnownKind(int code)
{
    switch (code) {
    case 4:
    case 24:
    case 25:
    case 26:
    case 33:
    case 34:
    case 42:
    case 44:
    case 45:
    case 46:
        return false;
    default:
        return code >= 0 && code < KindCodeCount;
    }
}

// Returns string literals, which live for the whole program and must not be freed. Codes without a
// case, whether unused or out of range, read "unknown", and codes 30 and 41 share one name.
const char* KindName(int code)
{
    switch (code) {
    case 0: return "knowledge element";
    case 1: return "other file";
    case 2: return "picture";
    case 3: return "video";
    case 5: return "video file";
    case 6: return "sound";
    case 7: return "Word document";
    case 8: return "Word bookmark";
    case 9: return "Word snapshot";
    case 10: return "Excel workbook";
    case 11: return "Excel selection";
    case 12: return "Excel snapshot";
    case 13: return "web address";
    case 14: return "text";
    case 15: return "mail message";
    case 16: return "PowerPoint";
    case 17: return "PowerPoint snapshot";
    case 18: return "project plan";
    case 19: return "Visio drawing";
    case 20: return "Visio shape";
    case 21: return "Visio snapshot";
    case 22: return "database";
    case 23: return "stack";
    case 27: return "scrap sheet";
    case 28: return "video clip";
    case 29: return "sound clip";
    case 30: return "hidden tile";
    case 31: return "cut video clip";
    case 32: return "cut clip";
    case 35: return "PowerPoint slide";
    case 36: return "Acrobat document";
    case 37: return "Acrobat page";
    case 38: return "Acrobat snapshot";
    case 39: return "mail database";
    case 40: return "spill set";
    case 41: return "hidden tile";
    case 43: return "cabinet configuration";
    case 47: return "map";
    case 48: return "web page file";
    default: return "unknown";
    }
}

// One `Pen` is made per call and passed to every motif. Each case returns at once, and the default
// catches both the unused codes and any code outside 0 to 48. For example, code 4 or 99 draws the
// page with a question mark.
void DrawKind(QPainter& painter, QPointF origin, double size, int code)
{
    const Pen pen(painter, origin, size);
    switch (code) {
    case 0: motif::KnowledgeElement(pen); return;
    case 1: FullPage(pen, PageContent::Blank); return;
    case 2: motif::Landscape(pen); return;
    case 3: motif::VideoCamera(pen); return;
    case 5: motif::FilmStrip(pen); return;
    case 6: motif::Speaker(pen); return;
    case 7: DrawOffice(pen, Word, Variant::Document); return;
    case 8: DrawOffice(pen, Word, Variant::Selection); return;
    case 9: DrawOffice(pen, Word, Variant::Snapshot); return;
    case 10: DrawOffice(pen, Excel, Variant::Document); return;
    case 11: DrawOffice(pen, Excel, Variant::Selection); return;
    case 12: DrawOffice(pen, Excel, Variant::Snapshot); return;
    case 13: motif::Globe(pen); return;
    case 14: FullPage(pen, PageContent::Lines); return;
    case 15: motif::Envelope(pen); return;
    case 16: DrawOffice(pen, PowerPoint, Variant::Document); return;
    case 17: DrawOffice(pen, PowerPoint, Variant::Snapshot); return;
    case 18: FullPage(pen, PageContent::Gantt); return;
    case 19: DrawOffice(pen, Visio, Variant::Document); return;
    case 20: DrawOffice(pen, Visio, Variant::Selection); return;
    case 21: DrawOffice(pen, Visio, Variant::Snapshot); return;
    case 22: motif::Cylinder(pen, c::Ochre); return;
    case 23: motif::Stack(pen); return;
    case 27: FullPage(pen, PageContent::Scraps, c::AmberLight); return;
    case 28: DrawClip(pen, ClipMedia::Video, ClipMark::Range); return;
    case 29: DrawClip(pen, ClipMedia::Audio, ClipMark::Range); return;
    case 30: motif::GhostPage(pen, false); return;
    case 31: DrawClip(pen, ClipMedia::Video, ClipMark::Cut); return;
    case 32: DrawClip(pen, ClipMedia::Audio, ClipMark::Cut); return;
    case 35: DrawOffice(pen, PowerPoint, Variant::Selection); return;
    case 36: DrawOffice(pen, Acrobat, Variant::Document); return;
    case 37: DrawOffice(pen, Acrobat, Variant::Selection); return;
    case 38: DrawOffice(pen, Acrobat, Variant::Snapshot); return;
    // The cylinder fills a 26-unit square at the top left, and the envelope is drawn after it so
    // that it lies on top, over the lower right.
    case 39:
        motif::Cylinder(pen.Sub(0, 0, 26), c::Ochre);
        motif::Envelope(pen.Sub(12, 14, 20));
        return;
    case 40: motif::SpillRows(pen); return;
    case 41: motif::GhostPage(pen, true); return;
    case 43: motif::Panels(pen); return;
    case 47: motif::Map(pen); return;
    // Uses the same page placement as `DrawOffice`, with a globe in the place of its letter badge.
    case 48:
        motif::Page(pen, 9, 0, 22, 31, PageContent::Lines);
        motif::Globe(pen.Sub(0, 11, 21));
        return;
    default: DrawUnknown(pen); return;
    }
}

}  // namespace desktop::pictures
