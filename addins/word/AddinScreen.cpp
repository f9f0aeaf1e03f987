/*
 * Takes a picture of the screen. In a host with a Qt GUI application it uses the Qt capture
 * directly. Otherwise the helper program writes a bitmap into a new private temporary folder, and
 * the picture is read back from there; the folder and file go when GrabScreen returns. A null
 * image stands for every failure: no helper, no folder, a failed helper run or an unreadable file.
 */
#include "addins/word/AddinScreen.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "pexolib/HelperClient.h"

namespace addins::word {
namespace fs = std::filesystem;

namespace {

// A folder of this user's only for one picture, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code ec;
        // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the
        // folder for this user only; path_ stays empty when the temp folder lookup or the creation
        // fails.
        std::string pattern = (fs::temp_directory_path(ec) / "kelvo-snapshot-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ec;
        // An empty path means nothing was created; removal errors are swallowed through ec.
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

QImage AddinScreen::GrabScreen()
{
    // qobject_cast yields null for a plain QCoreApplication or no application at all, so only GUI
    // hosts reach the Qt grab.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return qt_.GrabScreen();
    const auto program = pexo::helper::HelperProgram();
    const PrivateFolder folder;
    if (!program || folder.path().empty())
        return {};
    const std::string picture = folder.path() + "/screen.bmp";
    if (!pexo::helper::SnapshotThroughHelper(*program, picture))
        return {};
    // The format is fixed to bmp with detection off, so the file is decoded only as a bitmap.
    QImageReader reader(QString::fromStdString(picture), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace addins::word
