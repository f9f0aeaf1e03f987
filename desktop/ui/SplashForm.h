#pragma once
// TSplashForm: the borderless start-up window with the product's picture, its
// name and version, and the progress bar that the store opening drives.

#include <QWidget>

class QProgressBar;

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    TSplashForm();

    QProgressBar* PBar = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};
