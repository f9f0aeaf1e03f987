#pragma once
// One set-up of the Word add-in's world for a test: an install folder with
// its "Programs" pictures and libPexo.so, the data folders, the registry
// values, a saved document "Plan.doc", and the Word test host with the real
// add-in library loaded.
//
// The library installed as libPexo.so is the test's stand-in unless
// KELVO_WORD_TEST_PEXO names another; the stand-in records its calls in
// `callLog` (PexoCalls()).

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "addins/word/tests/WordTestHost.h"
#include "tests/support/TestSupport.h"

namespace word_test {

// The library file installed as libPexo.so.
std::string PexoLibraryUnderTest();
// The built add-in library.
std::string AddinLibrary();

class WordAddinScene {
public:
    // `pexoLibrary`: the library file installed as libPexo.so.
    explicit WordAddinScene(bool loadAddin = true, const std::string& pexoLibrary = PexoLibraryUnderTest());

    // Registry values of the add-in (HKEY_CURRENT_USER).
    static void SetSetting(const std::string& name, const std::string& value);
    static void SetNumberSetting(const std::string& name, int value);
    static void RemoveSetting(const std::string& name);

    // Lines the stand-in recorded, in order.
    std::vector<std::string> PexoCalls() const;
    // Names of the files in the drag-in folder, sorted.
    std::vector<std::string> LinkFiles() const;
    // The lines of a link file (CR LF line ends required), empty when absent.
    std::vector<std::string> LinkFileLines(const std::string& tileName) const;

    kelvo::test::TempDir root;
    std::string install;   // the install folder (Install_Dir)
    std::string dragIn;    // the drag-in folder (Drag_In_Dir)
    std::string docs;      // the folder of the document
    std::string callLog;
    WordTestHost host;
};

// A frameless window over the whole screen showing a picture, for snapshots.
class ScreenPicture : public QWidget {
public:
    explicit ScreenPicture(QImage picture);
    // Shows the window and waits until it has been painted; false if it never was.
    bool ShowAndWait();
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    bool painted_ = false;
};

// A picture of the screen's size that no two regions share by chance.
QImage ScreenPattern();

}  // namespace word_test
