#pragma once
// The about box of the desktop program: its picture, name and version, the
// maker and the maker's web address, and an OK button.

#include <QDialog>

class QLabel;

namespace frame {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* WebAddress = nullptr;
};

}  // namespace frame
