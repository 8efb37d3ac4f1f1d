// The data file step: after the main window exists, the frame registers the asset
// loader as "AssetLoader", loads the text database named by the "Textbase" asset
// and builds the objects of the data assets (splines, layered maps, animations,
// tilesets, parameter and value tables). It keeps the animation table that
// animation positions index and moves the tileset animations on every frame. At
// shut-down it deletes its objects again.
//
// The application owns one of these next to its text database.
#pragma once

#include "assets/Animation.h"

#include <functional>
#include <string>
#include <vector>

namespace Brellik::Database
{
class Database;
class Table;
}
namespace Brellik::Strings
{
class XMLElement;
}

namespace Vantor::Asset
{
class XAssetLoader;
class XAssetTileset;

// The data file step of the application (see the top of this file).
class XDataFileAssets
{
public:
    // What SetupGuiAssets hands to the GUI: the "GUIComponent" group element and the
    // text table its "TextTable" attribute names (null when the database has none).
    using tGuiHandOff = std::function<void(const Brellik::Strings::XMLElement& settings,
                                           Brellik::Database::Table* textTable)>;

    // The text database is the application's; the loader is the one registered as
    // "AssetLoader" (the process's loader unless a test gives another).
    explicit XDataFileAssets(Brellik::Database::Database& textDatabase);
    // The same with the given loader.
    XDataFileAssets(Brellik::Database::Database& textDatabase, XAssetLoader& loader);
    ~XDataFileAssets();
    XDataFileAssets(const XDataFileAssets&) = delete;
    XDataFileAssets& operator=(const XDataFileAssets&) = delete;

    // Registers the loader, loads the text database and builds the asset objects.
    // False when "AssetLoader" cannot be found afterwards.
    bool LoadDataFileAssets();
    // Hands the GUI settings to the GUI (when a hand-off is given) and sets the
    // start positions of the tileset animations.
    void SetupGuiAssets(const tGuiHandOff& guiHandOff = tGuiHandOff());
    // Moves every animated tile on by the elapsed seconds.
    void AnimateTilesets(float elapsedSeconds);
    // Deletes the objects built here, removes "AssetLoader" and empties the loader.
    void ReleaseDataFileAssets();

    // The animation table that animation ids index.
    const tAnimationTable& Animations() const { return animations; }
    // The tilesets built by LoadDataFileAssets, in index order.
    const std::vector<XAssetTileset*>& Tilesets() const { return tilesets; }

private:
    void BuildObjects();
    void DeleteObjects();

    Brellik::Database::Database& textDatabase;
    XAssetLoader& loader;
    tAnimationTable animations;
    std::vector<XAssetTileset*> tilesets; // owned through the loader's slots
};
} // namespace Vantor::Asset
