// Test main for widget tests: one QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv)
{
    kelvo::test::SetUpProcessEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    kelvo::test::IsolateEachTest();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
