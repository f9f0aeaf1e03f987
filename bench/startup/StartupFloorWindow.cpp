// The floor of the program's start-up and of its end: a plain Qt Widgets
// main window with a tree view of a few rows, started as the program is. It
// writes the file that KELVO_READY_FILE names once its window has been shown
// and its first events served; on SIGTERM it closes its window, removes that
// file and returns from main through Qt's whole teardown, as a plain Qt
// program ends.
#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe);
    std::signal(SIGTERM, [](int) {
        const char byte = 1;
        (void)::write(signalPipe[1], &byte, 1);
    });
    QMainWindow window;
    auto* model = new QStandardItemModel(&window);
    for (int i = 0; i < 10; ++i) {
        auto* cabinet = new QStandardItem(QString("Cabinet %1").arg(i + 1));
        for (int j = 0; j < 10; ++j)
            cabinet->appendRow(new QStandardItem(QString("Element %1").arg(j + 1)));
        model->appendRow(cabinet);
    }
    auto* tree = new QTreeView(&window);
    tree->setModel(model);
    window.setCentralWidget(tree);
    window.resize(1024, 700);
    window.show();
    const char* ready = std::getenv("KELVO_READY_FILE");
    QTimer::singleShot(0, &window, [ready] {
        if (ready && *ready)
            std::ofstream(ready) << "ready\n";
    });
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &window, [&window] { window.close(); });
    const int result = app.exec();
    if (ready && *ready)
        std::remove(ready);
    return result;
}
