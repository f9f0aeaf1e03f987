#pragma once
// The pictures of the Visio add-on, drawn here and kept in the install root's
// "Programs" folder: the icons of the eight "Kelvo" toolbar buttons
// (16 x 16, 32-bit icon files "KelvoVisio1.ico" to "KelvoVisio3.ico",
// "Pexo.ico", "Bitmap4.ico" to "Bitmap7.ico") and "pexo2.bmp", the mark that
// an association places on a results-chain node.
//
// 1 a drawing (tile of the whole drawing), 2 a camera (snapshot), 3 shapes in
// a selection frame (selection), the Kelvo mark (association), then the
// results-chain kinds: a rectangle (Initiative), an ellipse (Outcome), a
// hexagon (Assumption) and an arrow (Contribution).

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

namespace addins::visio {

inline constexpr int kIconSize = 16;
inline constexpr char kAssociationPicture[] = "pexo2.bmp";

// The icon files of the toolbar buttons in button order, then the association picture.
std::vector<std::string> AddonPictureNames();

// The picture of one of those files (a null image for any other name).
QImage DrawAddonPicture(const std::string& fileName);

// An icon file holding one 32-bit picture with its transparency.
QByteArray IconFileBytes(const QImage& picture);

// Writes every picture that the folder does not hold yet (names compared
// without regard to case), creating the folder when missing; pictures
// already there are kept. False, with `error` set, when a folder or file
// cannot be written.
bool PlaceAddonPictures(const std::string& folder, std::string* error);

}  // namespace addins::visio
