#pragma once
// The pictures of the Word add-in's three toolbar buttons, drawn here:
// 1 a document (tile of the whole document), 2 a camera (snapshot), 3 a
// document with highlighted lines (selection). 16 x 16 pixels on the button
// face grey, kept as Windows bitmap files "KelvoWord1.bmp" to
// "KelvoWord3.bmp" in the install folder's "Programs" folder.

#include <QImage>
#include <QPainter>

#include <string>

namespace addins::word {

inline constexpr int kButtonCount = 3;
inline constexpr int kButtonSize = 16;

// "KelvoWord1.bmp" … "KelvoWord3.bmp" for buttons 1 to 3.
std::string ButtonPictureName(int button);

// A camera on a 16 x 16 face, the picture of a snapshot command (the Visio
// add-on's snapshot button shows it too).
void DrawCamera(QPainter& painter);

// The picture of button 1, 2 or 3 (a null image for any other number).
QImage DrawButtonPicture(int button);

// Writes every button picture that the folder does not hold yet (names
// compared without regard to case), creating the folder when missing;
// pictures already there are kept. False, with `error` set, when a folder or
// file cannot be written.
bool PlaceButtonPictures(const std::string& folder, std::string* error);

}  // namespace addins::word
