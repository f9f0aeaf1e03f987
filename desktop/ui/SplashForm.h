#pragma once
// TSplashForm: the borderless start-up window with the product's picture, its
// name and version, and the progress bar that the store opening drives.

#include <QPixmap>
#include <QWidget>

class QProgressBar;

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    TSplashForm();

    QProgressBar* PBar = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture behind the labels and the progress bar, drawn once: the
    // bar's every step repaints the part of the window under it.
    void DrawBackground(QPainter& p) const;
    QPixmap background_;
};
