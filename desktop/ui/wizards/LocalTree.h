#pragma once
// TLocalTree ("Local Tree"): a window that stays on top and hosts, in its
// panel `MainPanel`, the NE trees other parts of the program place in it (the
// spill-line trees); one of them is shown at a time. "&Close" hides it and
// stays centred at the bottom however the window is sized.

#include <QWidget>

class QPushButton;

namespace desktop::components {
class TKelvoTreeView;
}

namespace wizards {

class TLocalTree : public QWidget {
    Q_OBJECT
public:
    explicit TLocalTree(QWidget* parent = nullptr);

    // Moves a tree into MainPanel, filling it; the tree stays hidden until shown.
    void HostTree(desktop::components::TKelvoTreeView* tree);
    // Shows the window with the caption, and of its trees only this one.
    void ShowTree(const QString& caption, desktop::components::TKelvoTreeView* tree);

    QWidget* MainPanel = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The Close button: centred across the window, at its bottom.
    void PlaceCloseButton();
};

}  // namespace wizards
