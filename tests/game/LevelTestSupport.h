// Small helpers for the level tests: grids drawn as text and probe objects.
#pragma once

#include "game/GameObject.h"
#include "game/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Fills a level from rows of characters, one per cell:
//   . gravel (0)  # brick wall (1)  V door (5)  H door (6)  X black (7)
//   S stairs (8)  L lightable wall (28)  ~ water (30)
inline void BuildGrid(Level& level, const std::vector<std::string>& rows)
{
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    level.Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            int32_t id = 0;
            switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)])
            {
            case '#': id = 1; break;
            case 'V': id = 5; break;
            case 'H': id = 6; break;
            case 'X': id = 7; break;
            case 'S': id = 8; break;
            case 'L': id = 28; break;
            case '~': id = 30; break;
            default: id = 0; break;
            }
            level.SetTileFromCatalogue(x, y, id);
        }
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            level.ComputeShade(x, y);
}

// Appends a factory object to the level and returns it (the level owns it).
inline GameObject* AddObject(Level& level, int32_t type, int32_t x, int32_t y)
{
    std::unique_ptr<GameObject> object = CreateObject(type, x, y);
    EXPECT_NE(object, nullptr) << "type " << type;
    GameObject* raw = object.release();
    if (raw != nullptr)
        level.Objects.push_back(raw);
    return raw;
}

// An object that writes its per-frame and per-step calls into a shared log.
class ProbeObject : public GameObject
{
public:
    ProbeObject(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    ~ProbeObject() override { log.push_back("delete " + name); }
    void Update(Level&, float) override { log.push_back("update " + name); }
    void Step(Level&) override { log.push_back("step " + name); }

    std::string name;
    std::vector<std::string>& log;
};
