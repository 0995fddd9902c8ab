#pragma once

#include "world/maptransform.h"

namespace brindle {

// Where the game side of the map goes: the in-game display and camera. Without a game
// attached every call does nothing.
class MapGameLink {
  public:
    virtual ~MapGameLink() = default;
    // Shows the box in the game.
    virtual void showIngame(const WorldBox& box) = 0;
    virtual void writeScroll(float x, float y) = 0;
    virtual void scrollMap(float x, float y) = 0;
    virtual void redefCamera(float x, float y, float z, float lookX, float lookY, float lookZ) = 0;
    virtual float subZ() const = 0;
};

class NoGameLink : public MapGameLink {
  public:
    void showIngame(const WorldBox&) override {}
    void writeScroll(float, float) override {}
    void scrollMap(float, float) override {}
    void redefCamera(float, float, float, float, float, float) override {}
    float subZ() const override { return 0; }
};

} // namespace brindle
