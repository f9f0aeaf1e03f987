// Boardshot: saves a picture of the screen at the path it is given.
#include <QGuiApplication>

#include <iostream>

#include "addins/visio/boardshot/Boardshot.h"
#include "platform/screen/QtScreenCapture.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::screen::QtScreenCapture screen;
    return addins::visio::RunBoardshot(args, screen, std::cerr);
}
