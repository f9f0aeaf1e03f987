/*
 * Turns the program's arguments into one picture path, grabs the screen through the given
 * ScreenCapture, and writes the picture as a BMP into a temporary file beside the target before
 * renaming it into place.
 */
#include "addins/visio/boardshot/Boardshot.h"

#include <QImage>

#include <cstdio>
#include <random>

#include "platform/paths/Paths.h"
#include "platform/screen/ScreenCapture.h"
#include "platform/vcl/StrUtils.h"

namespace addins::visio {

std::string BoardshotPicturePath(const std::vector<std::string>& args)
{
    std::string path = platform::vcl::JoinWithBlanks(args);
    // For example, the arguments "\"/tmp/my" and "shot.bmp\"" join into "\"/tmp/my shot.bmp\"",
    // which becomes /tmp/my shot.bmp. A lone quotation mark is kept as it is.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return path;
}

int RunBoardshot(const std::vector<std::string>& args, platform::screen::ScreenCapture& screen, std::ostream& errors)
{
    const std::string path = BoardshotPicturePath(args);
    if (path.empty()) {
        errors << "Boardshot: no picture path was given\n";
        return 1;
    }
    const QImage picture = screen.GrabScreen();
    if (picture.isNull()) {
        errors << "Boardshot: no picture of the screen can be taken here\n";
        return 1;
    }
    // The random suffix makes it unlikely that two runs writing into one folder share a temporary
    // name.
    std::random_device random;
    const std::string temp = platform::paths::Join(platform::paths::FolderOf(path),
                                                   ".boardshot-" + std::to_string(random()) + ".tmp");
    // The rename runs only after the save succeeds. On either failure the temporary file is
    // removed, which does nothing if it was never created.
    if (!picture.save(QString::fromStdString(temp), "BMP") || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        errors << "Boardshot: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

}  // namespace addins::visio
