#include "platform/vcl/WindowFit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform::vcl {
namespace {

// The largest frame a window manager has been seen to put around a window of
// the program: the best guess for a window it has not framed yet.
QMargins& LargestFrameSeen()
{
    static QMargins seen;
    return seen;
}

QMargins ReportedFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void NoteFrame(const QMargins& frame)
{
    QMargins& seen = LargestFrameSeen();
    seen = QMargins(std::max(seen.left(), frame.left()), std::max(seen.top(), frame.top()),
                    std::max(seen.right(), frame.right()), std::max(seen.bottom(), frame.bottom()));
}

// The font window managers commonly draw titles in: the application font, bold.
QFont TitleFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

// The windows the watcher places: windows and dialogs, not menus, lists
// that drop down or tooltips.
bool IsPlacedWindow(const QWidget* widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

// Room beside a window's title for the window manager's icon and its close,
// maximise and minimise buttons.
constexpr int kTitleBarButtons = 120;

// How long after it is shown a window is fitted again when the window
// manager reports its frame: the user cannot have moved it by then.
constexpr qint64 kFramingTime = 3000;

class WindowKeeper : public QObject {
public:
    explicit WindowKeeper(QObject* parent) : QObject(parent) { clock_.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            return Shown(watched, event);
        case QEvent::Move:
        case QEvent::Resize:
            if (framing_.contains(watched))
                Framed(static_cast<QWidget*>(watched));
            return false;
        case QEvent::Hide:
            framing_.remove(watched);
            return false;
        default:
            return false;
        }
    }

private:
    // The window's own show handling runs first (it may place the window
    // there), then the window is fitted before it reaches the screen.
    bool Shown(QObject* watched, QEvent* event)
    {
        if (event->spontaneous() || !watched->isWidgetType() || showing_.contains(watched))
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!IsPlacedWindow(window))
            return false;
        QPointer<QWidget> guard(window);
        showing_.insert(watched);
        QCoreApplication::sendEvent(window, event);
        showing_.remove(watched);
        if (!guard)
            return true;
        FitWindowOnScreen(window);
        framing_.insert(watched, {guard, clock_.elapsed() + kFramingTime});
        // Window systems that frame a window as it is mapped report the
        // frame only once the events of the show are handled.
        QTimer::singleShot(0, window, [this, guard] {
            if (guard && framing_.contains(guard.data()))
                Framed(guard.data());
        });
        return true;
    }

    void Framed(QWidget* window)
    {
        const auto pending = framing_.value(window);
        if (!pending.window || clock_.elapsed() > pending.until) {
            framing_.remove(window);
            return;
        }
        const QMargins frame = ReportedFrame(window);
        if (frame.isNull())
            return;
        if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
            NoteFrame(frame);
        framing_.remove(window);
        FitWindowOnScreen(window);
    }

    struct Pending {
        QPointer<QWidget> window;
        qint64 until = 0;
    };
    QSet<QObject*> showing_;
    QHash<QObject*, Pending> framing_;
    QElapsedTimer clock_;
};

}  // namespace

QRect FitRectToArea(const QRect& wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    // The size fits, so the bounds can always be put wholly on the area.
    const int left = std::clamp(wanted.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(wanted.top(), available.top(), available.top() + available.height() - height);
    return QRect(left, top, width, height);
}

QMargins WindowFrameMargins(const QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QMargins reported = ReportedFrame(window);
    // Only X11 window managers frame a window after it is mapped; elsewhere
    // the frame is known (or drawn by the program) from the start.
    if (!reported.isNull() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return reported;
    if (!LargestFrameSeen().isNull())
        return LargestFrameSeen();
    const int title = QFontMetrics(TitleFont()).height() + 12;
    return {4, title, 4, 4};
}

void FitWindowOnScreen(QWidget* window)
{
    if (!window || !window->isWindow()
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect client = window->geometry();
    QScreen* screen = QGuiApplication::screenAt(client.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(WindowFrameMargins(window));
    if (room.isEmpty())
        return;
    const QSize least = window->minimumSize();
    if (least.width() > room.width() || least.height() > room.height())
        window->setMinimumSize(least.boundedTo(room.size()));
    const QRect fitted = FitRectToArea(client, room);
    if (fitted != client)
        window->setGeometry(fitted);
}

int TitleBarWidth(const QString& title)
{
    // The window system shows the application's name after the window's own
    // title ("New Desktop — Kelvo Desktop").
    const QString name = QGuiApplication::applicationDisplayName();
    const QString shown = name.isEmpty() || title == name ? title : title + QString::fromUtf8(" \u2014 ") + name;
    return QFontMetrics(TitleFont()).horizontalAdvance(shown) + kTitleBarButtons;
}

void KeepWindowsOnScreen()
{
    static QPointer<WindowKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new WindowKeeper(qApp);
    qApp->installEventFilter(keeper);
}

}  // namespace platform::vcl
