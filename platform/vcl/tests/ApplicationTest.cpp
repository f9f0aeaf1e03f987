// Runs with the plain test main: each test builds the application object itself.
#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

#include "platform/vcl/Application.h"

using namespace platform::vcl;

// Stands in for a form whose handler fails.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    void NETreeClick() { throw std::out_of_range("List index out of bounds (5)"); }
};

// Fails in its event handler with something that is no std::exception.
class TDataModule : public QObject {
    Q_OBJECT
public:
    int seen = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (++seen == 1)
            throw 42;
        return true;
    }
};

namespace {

struct Caught {
    std::string className, message;
};

class ApplicationTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "vcl_app_tests";
    char* argv[2] = {name, nullptr};
    Application app{argc, argv};
    std::vector<Caught> caught;
    QEventLoop loop;

    void SetUp() override
    {
        app.SetExceptionHandler([this](const std::string& className, const std::string& message) {
            caught.push_back({className, message});
            loop.quit();
        });
    }
    // Runs events until the handler was called, with a generous limit.
    void WaitForHandler()
    {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(60000);
        loop.exec();
    }
};

}  // namespace

TEST_F(ApplicationTest, AnExceptionInAnEventHandlerReachesTheHandlerAndTheProgramGoesOn)
{
    TMainForm form;
    TDataModule module;
    QTimer repeating;  // an exception in a timer's own handler names the timer
    QObject::connect(&repeating, &QTimer::timeout, &repeating, [&repeating] {
        repeating.stop();
        throw std::runtime_error("Timer failed");
    });
    const struct {
        std::function<void()> start;
        Caught expected;
    } cases[] = {
        {[&] { QTimer::singleShot(0, &form, &TMainForm::NETreeClick); },
         {"TMainForm", "List index out of bounds (5)"}},
        {[&] { QCoreApplication::postEvent(&module, new QEvent(QEvent::User)); }, {"TDataModule", "unknown exception"}},
        {[&] { repeating.start(0); }, {"QTimer", "Timer failed"}},
    };
    for (const auto& c : cases) {
        caught.clear();
        c.start();
        WaitForHandler();
        ASSERT_EQ(caught.size(), 1u) << c.expected.message;
        EXPECT_EQ(caught[0].className, c.expected.className);
        EXPECT_EQ(caught[0].message, c.expected.message);
    }

    // Events still arrive afterwards; ProcessMessages delivers the pending ones.
    QCoreApplication::postEvent(&module, new QEvent(QEvent::User));
    ProcessMessages();
    EXPECT_EQ(module.seen, 2);
    EXPECT_EQ(caught.size(), 1u);
}

#include "ApplicationTest.moc"
