// GridLayout: letters in a block of fixed columns or rows, centred on the object, paged a column or row at a time.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class SceneObject;
}

namespace ZestLib {

/// The size of the first letter cell in the object or below it; zero without one.
engine::Vector3 LetterCellSize(const engine::SceneObject& object);

class GridLayout : public engine::Behaviour {
public:
    enum class Constraints { FixedColumnCount = 0, FixedRowCount = 1 };

    int columns = 0;
    int rows = 0;
    Constraints constraints = Constraints::FixedColumnCount;
    bool synchronize = true;
    engine::Vector3 padding;
    float colSize = 0;
    float rowSize = 0;
    int offsetIndex = 0;

    /// Each child's pivot lands on the top-left corner of its cell; z stays.
    void Layout();
    /// Fixed rows only: one column toward +x (Left) or −x (Right), at most `columns` steps from the start.
    void MoveLeft();
    void MoveRight();
    /// Fixed columns only: the object moves up (Up) or down (Down) by one row, at most `rows` steps.
    void MoveUp();
    void MoveDown();

    void Update() override;

private:
    /// One step of `offsetIndex` within 0 to the page count, moving the object by `shift`.
    void Step(Constraints needed, int by, engine::Vector3 shift);
};

} // namespace ZestLib
