#include "common/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, PrefixesAndLimits)
{
    LogCapture log;
    EXPECT_FALSE(LogError("%s", "x"));
    EXPECT_FALSE(LogWarning("w%d", 1));
    EXPECT_FALSE(LogInfo("i"));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], "[Error]x\n");
    EXPECT_EQ(log.Lines()[1], "[Warning]w1\n");
    EXPECT_EQ(log.Lines()[2], "i\n");
    log.Clear();
    LogError("%s", std::string(6000, 'a').c_str());
    EXPECT_EQ(log.Lines()[0].size(), 7 + 4999 + 1u);
}
