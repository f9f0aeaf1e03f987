#include "desktop/components/DeferredIcon.h"

#include <QIconEngine>
#include <QPixmap>
#include <QPointer>

#include <memory>

namespace desktop::components {

namespace {

// What an icon and its copies share: the maker until the icon is built, then the icon.
struct DeferredState {
    std::function<QIcon()> make;
    QIcon icon;

    const QIcon& Icon()
    {
        if (make) {
            icon = make();
            make = nullptr;
        }
        return icon;
    }
    bool Made() const { return !make; }
};

// Hands every request to the built icon. The built icon's own engine answers
// exactly as it would for a plain pixmap icon: pixmap() is asked at a device
// pixel ratio of 1 because the calling QIcon has already applied the ratio.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredState> state) : state_(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        state_->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return state_->Icon().availableSizes(mode, state);
    }
    bool isNull() override { return state_->Made() && state_->icon.isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(state_); }

private:
    std::shared_ptr<DeferredState> state_;
};

}  // namespace

QIcon DeferredIcon(std::function<QIcon()> make)
{
    auto state = std::make_shared<DeferredState>();
    state->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(state)));
}

QIcon ListIcon(const TBitmapList& list, int index, int selectedIndex)
{
    if (!list.IsValidIndex(index) && !list.IsValidIndex(selectedIndex))
        return {};
    return DeferredIcon([list = QPointer<const TBitmapList>(&list), index, selectedIndex] {
        QIcon icon;
        if (!list)
            return icon;
        const QImage normal = list->DrawImage(index);
        if (!normal.isNull())
            icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
        const QImage selected = list->DrawImage(selectedIndex);
        if (!selected.isNull())
            icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
        return icon;
    });
}

}  // namespace desktop::components
