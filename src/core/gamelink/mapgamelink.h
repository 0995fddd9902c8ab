#pragma once

#include "core/world/maptransform.h"

namespace brindle {

// Where the game side of the map goes: the in-game display and camera. Without a game
// attached every call does nothing.
class MapGameLink {
  public:
    virtual ~MapGameLink() = default;
    // Shows the box in the game.
    virtual void ShowIngame(const WorldBox& box) = 0;
    virtual void writeScroll(float x, float y) = 0;
    virtual void ScrollMap(float x, float y) = 0;
    virtual void RedefCamera(float x, float y, float z, float lookX, float lookY, float lookZ) = 0;
    virtual float cameraSubZ() const = 0;
};

class NoGameLink : public MapGameLink {
  public:
    void ShowIngame(const WorldBox&) override {}
    void writeScroll(float, float) override {}
    void ScrollMap(float, float) override {}
    void RedefCamera(float, float, float, float, float, float) override {}
    float cameraSubZ() const override { return 0; }
};

} // namespace brindle
