/*
 * Runs every GoogleTest test with its own XDG folders under one temp root.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv)
{
    kelvo::test::SetUpProcessEnvironment();
    testing::InitGoogleTest(&argc, argv);
    kelvo::test::IsolateEachTest();
    return RUN_ALL_TESTS();
}
