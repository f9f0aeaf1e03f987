// The desktop program's DDE server on a real socket: its names, and requests
// that wait while a hold is in force and are then handled in arrival order.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "desktop/ui/KelvoServer.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/dde/tests/PeerProcess.h"

using kelvo::test::WaitUntil;

TEST(KelvoServer, TheServiceIsTheProgramsNameUpToItsFirstDot)
{
    const struct {
        const char* file;
        const char* service;
    } cases[] = {{"/opt/kelvo/Kelvo", "Kelvo"}, {"Kelvo.exe", "Kelvo"}, {"/a.b/Kelvo.2.0", "Kelvo"}, {"x", "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(KelvoServiceName(c.file), c.service) << c.file;
    TKelvoServer server;
    EXPECT_EQ(server.Service(), KelvoServiceName(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(server.KelvoServer.Name(), "KelvoServer");
    EXPECT_EQ(server.Kelvo.Name(), "Kelvo");
}

TEST(KelvoServer, RequestsWaitWhileHeldAndAreThenHandledInTheirOrder)
{
    // The service is named "Kelvo" here, so the clients below can connect by that name whatever
    // the test binary is called.
    TKelvoServer server(nullptr, "Kelvo");
    std::vector<std::vector<std::string>> handled;
    server.KelvoServer.OnExecuteMacro = [&](platform::dde::DdeServerConv&, const std::vector<std::string>& lines,
                                            const std::string&) { handled.push_back(lines); };
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;

    auto hold = server.HoldRequests();
    // Holds nest: requests are handled only after both holds are released.
    auto nested = server.HoldRequests();
    for (const char* macro : {"1\rFirst", "1\rSecond", "2\r17"}) {
        platform::dde::DdeClientConv client;
        ASSERT_TRUE(client.Connect("Kelvo", "KelvoServer")) << client.LastError();
        ASSERT_TRUE(client.ExecuteMacro(macro, true)) << client.LastError();
    }
    // Waiting until all three transactions are pending at the server ensures they are queued
    // before the holds are released.
    ASSERT_TRUE(WaitUntil([&] { return server.Server().PendingTransactions() == 3; }));
    hold.reset();
    // One event pass would let a held request through; nothing may arrive while nested is still in
    // force.
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled.empty());  // one hold is still in force

    nested.reset();
    ASSERT_TRUE(WaitUntil([&] { return handled.size() == 3; }));
    // Each macro is split at "\r" into lines, and the macros arrive in the order they were sent.
    EXPECT_EQ(handled, (std::vector<std::vector<std::string>>{{"1", "First"}, {"1", "Second"}, {"2", "17"}}));

    // The item holds no data.
    platform::dde::DdeClientConv client;
    // Lower-case names connect too, so service and topic match without regard to case.
    ASSERT_TRUE(client.Connect("kelvo", "kelvoserver"));
    EXPECT_EQ(client.Request("Kelvo"), std::optional<std::string>(""));
}
