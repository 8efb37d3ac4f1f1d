// Random operation sequences on a component tree (fixed seed, so every run is the
// same): no step may leave the root or a container pointing at a destroyed or
// foreign component. Under the sanitizers this also catches any use after free.
#include "common/LogCapture.h"
#include "gui/ComponentTreeDriver.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(ComponentTreeStress, RandomOperationsKeepEveryReferenceValid)
{
    LogCapture quiet; // refused adds log errors; keep them out of the viewer
    std::mt19937 random(20261216);
    for (int run = 0; run < 300; ++run)
    {
        std::vector<uint8_t> bytes(600);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        GuiDriver::Driver driver(bytes.data(), bytes.size());
        const std::string error = driver.Run();
        ASSERT_EQ(error, "") << "run " << run;
        quiet.Clear();
    }
}
