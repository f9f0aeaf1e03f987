#pragma once
// TWaitingGradient: the waiting animation of the update window: a band of a
// colour gradient that moves across the control while a check runs.

#include <QTimer>
#include <QWidget>

namespace frame {

class TWaitingGradient : public QWidget {
    Q_OBJECT
public:
    explicit TWaitingGradient(QWidget* parent = nullptr);

    void Start();
    void Stop();
    bool Running() const { return timer_.isActive(); }
    // The band's left edge (it starts left of the control and wraps round).
    int BandLeft() const { return bandLeft_; }

    static constexpr int kBandWidth = 150;
    static constexpr int kStepMs = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();

    QTimer timer_;
    int bandLeft_ = -kBandWidth;
};

}  // namespace frame
