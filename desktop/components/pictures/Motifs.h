#pragma once
// The motifs the pictures are composed of: a page, an application badge,
// the corner badges of the tile variants, and the pictograms of the kinds,
// sections and commands. Each draws into the design square of its pen
// (0 to 32 units), or into the design box it is given.

#include <QColor>

#include "desktop/components/pictures/PictureKit.h"

namespace desktop::pictures::motif {

using kit::Pen;

// What a page shows on it.
enum class PageContent { Blank, Lines, Grid, Slide, Shapes, Band, Gantt, Question, Scraps, Log };

// A page with a folded top-right corner inside the design box (x, y, w, h).
void Page(const Pen& pen, double x, double y, double w, double h, PageContent content,
          const QColor& paper = kit::colour::Paper);
// A page outlined with dashes and no content: a hidden tile; struck adds a diagonal bar.
void GhostPage(const Pen& pen, bool struck);

// A rounded square in the application's colour with its white letter (W, X, P, V, A).
void LetterBadge(const Pen& pen, char letter, const QColor& colour);
// Corner badges: a chain link, a selection marker, a camera.
void LinkBadge(const Pen& pen);
void SelectionBadge(const Pen& pen);
void CameraBadge(const Pen& pen);
// Small action badges: plus (new), cross (delete), scissors (clip), and the range bar of a
// media clip, which lies along the top 14 units of its square.
void PlusBadge(const Pen& pen);
void CrossBadge(const Pen& pen);
void RangeBadge(const Pen& pen);
void ScissorsBadge(const Pen& pen);

// Pictograms.
void Landscape(const Pen& pen);        // a framed picture
void VideoCamera(const Pen& pen);
void FilmStrip(const Pen& pen);
void Speaker(const Pen& pen);
void Globe(const Pen& pen);
void Envelope(const Pen& pen);
void Cylinder(const Pen& pen, const QColor& colour);
void Stack(const Pen& pen);
void Map(const Pen& pen);
void SpillRows(const Pen& pen);
void Panels(const Pen& pen);           // a cabinet configuration: a frame of panels
void KnowledgeElement(const Pen& pen);
void Cabinet(const Pen& pen, const QColor& colour = kit::colour::Slate);
void Folder(const Pen& pen);
void DeskPage(const Pen& pen, bool current);
void Magnifier(const Pen& pen);
void Tile(const Pen& pen);
// A straight arrow from (x1, y1) to its head at (x2, y2).
void Arrow(const Pen& pen, double x1, double y1, double x2, double y2, const QColor& colour, double factor = 1.5);

}  // namespace desktop::pictures::motif
