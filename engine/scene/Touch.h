// One finger on the screen, in design units (origin bottom-left).
#pragma once
#include "engine/base/Geometry.h"

namespace ember {

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 p) : id_(id), location_(p), previous_(p), start_(p) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace ember
