// The pictures of the game, drawn by code.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace ArtGen
{
// One picture and the name of its image section.
struct tSprite
{
    std::string Name;
    Canvas Picture;
};

// One animation: its frames are sprites named "<Name>.<index>".
struct tAnimation
{
    std::string Name;
    std::vector<Canvas> Frames;
    int FrameLength; // milliseconds; 0 for a still picture
};

// The 31 tiles in catalogue order.
std::vector<Canvas> MakeTiles();
// Object pictures and animations.
std::vector<tSprite> MakeObjectPictures();
std::vector<tAnimation> MakeAnimations();
// One frame of the portal's animation on a square of `size` pixels (128 in the game).
Canvas Portal(int frame, int frames, int size);
// The GUI skin: raised pieces 0..7 then sunken pieces 0..7, in the order
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
// Any size: 10 for panels, 4 for push buttons, 2 for small parts and sunken fields.
std::vector<Canvas> MakeGuiPieces(int size);
// The skin's pictures: arrows, check box and radio button states, tree toggles.
std::vector<tSprite> MakeGuiPictures();
} // namespace ArtGen
