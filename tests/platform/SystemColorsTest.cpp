/*
 * Checks the classic colour table answered by non-Win32 backends at a few indices, including later
 * ones, plus the fixed double-click time.
 */
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

TEST(SystemColors, ClassicTableIncludingTheLaterColours)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Win32 backend answers with the system's colour scheme, not the classic table";
#endif
    EXPECT_EQ(Platform::GetSysColor(Platform::COLOR_BTNFACE), 0xC0C0C0u);
    EXPECT_EQ(Platform::GetSysColorArgb(Platform::COLOR_INFOBK), 0xFFFFFFE1u);
    EXPECT_EQ(Platform::GetSysColor(Platform::COLOR_GRADIENTACTIVECAPTION), 0xF0CAA6u);
    EXPECT_EQ(Platform::GetSysColorArgb(Platform::COLOR_HOTLIGHT), 0xFF000080u);
    EXPECT_EQ(Platform::GetSysColor(Platform::COLOR_MENUBAR), 0xC0C0C0u);
    // An index of -1 or 31 yields 0 instead of a colour.
    EXPECT_EQ(Platform::GetSysColor(-1), 0u);
    EXPECT_EQ(Platform::GetSysColor(31), 0u);
    EXPECT_EQ(Platform::GetDoubleClickTime(), 500u);
}
