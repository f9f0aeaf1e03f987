// The floor of the program's start-up: a plain Qt Widgets main window with a
// tree view of a few rows, started as the program is. It writes the file that
// KELVO_READY_FILE names once its window has been shown and its first events
// served, then runs until it is terminated.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    QTimer::singleShot(0, &window, [] {
        if (const char* ready = std::getenv("KELVO_READY_FILE"); ready && *ready)
            std::ofstream(ready) << "ready\n";
    });
    return app.exec();
}
