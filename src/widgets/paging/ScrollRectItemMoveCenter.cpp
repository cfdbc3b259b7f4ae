/*
 * Slides scrolled content along x until one of its pages sits on the centre marker. SetTarget
 * collects the pages and connects the buttons; a click or the end of a drag then only sets a flag,
 * and Update does the moving over the following frames. A click fixes its destination once,
 * whereas settling looks for the nearest page every frame. On arrival the flags are cleared and
 * the buttons are shown to match the selected page.
 */
#include "widgets/paging/ScrollRectItemMoveCenter.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->Owner()->SetActive(shown);
}

} // namespace

void ScrollRectItemMoveCenter::SetTarget(engine::Transform* content) {
    _tarSelection.Reset(content);
    // The page list is a snapshot of the children, so after adding or removing pages SetTarget has
    // to be called again.
    _pageItems.clear();
    if (content)
        for (auto& child : content->Owner()->Children()) _pageItems.emplace_back(child->GetTransform());
    _currentSelected = 0;
    if (auto* b = lastButton.Get()) {
        // Removing the earlier listener first keeps one handler per button however often the
        // target changes.
        b->onClick.RemoveListener(lastClick_);
        lastClick_ = b->onClick.AddListener(this, [this] { MoveToPage(_currentSelected - 1); });
    }
    if (auto* b = nextButton.Get()) {
        b->onClick.RemoveListener(nextClick_);
        nextClick_ = b->onClick.AddListener(this, [this] { MoveToPage(_currentSelected + 1); });
    }
    UpdateButtons();
}

void ScrollRectItemMoveCenter::Start() {
    // A target that was already set with pages is kept, along with its selected page.
    if (_tarSelection && _pageItems.empty()) SetTarget(_tarSelection.Get());
}

bool ScrollRectItemMoveCenter::Ready() {
    if (_tarSelection && !_pageItems.empty() && center) return true;
    if (!warned_) {
        warned_ = true;
        engine::Debug::LogWarning("ScrollRectItemMoveCenter: no content with pages (or no centre) yet; SetTarget first.", this);
    }
    return false;
}

float ScrollRectItemMoveCenter::CenterX() const { return center->Position().x; }

void ScrollRectItemMoveCenter::MoveToPage(int index) {
    if (_ButtonDown || !Ready()) return;
    const int i = std::clamp(index, 0, static_cast<int>(_pageItems.size()) - 1);
    auto* page = _pageItems[static_cast<std::size_t>(i)].Get();
    if (!page) return;
    _currentSelected = i;
    // Pages move with the content, so shifting the content by the gap between page and centre
    // brings the page there. With the content at x 0, the page at 30 and the centre at 10, the
    // destination is -20 and the page ends at 10.
    _des = _tarSelection->Position() + engine::Vector3(CenterX() - page->Position().x, 0, 0);
    _ButtonDown = true;
}

void ScrollRectItemMoveCenter::CheckCenter() {
    if (Ready()) _endDragUp = true;
}

void ScrollRectItemMoveCenter::Update() {
    if (!_endDragUp && !_ButtonDown) return;
    if (!Ready()) {
        // The content, its pages or the marker went missing after the move began, so the move is
        // dropped instead of being retried every frame.
        _endDragUp = _ButtonDown = false;
        return;
    }
    engine::Transform* content = _tarSelection.Get();
    if (_endDragUp) {
        const float centre = CenterX();
        float best = INFINITY;
        // Searched again each frame, so the destination follows other movement of the content. On
        // equal distances the earlier page wins, because only a strictly smaller distance replaces
        // the best.
        for (std::size_t i = 0; i < _pageItems.size(); ++i) {
            auto* page = _pageItems[i].Get();
            if (!page) continue;
            const float d = std::fabs(centre - page->Position().x);
            if (d < best) {
                best = d;
                _currentSelected = static_cast<int>(i);
                _des = content->Position() + engine::Vector3(centre - page->Position().x, 0, 0);
            }
        }
    }
    const engine::Vector3 at = content->Position();
    if (engine::Vector3::Distance(at, _des) > kArrived) {
        const float speed = _ButtonDown ? kButtonSpeed : kSettleSpeed;
        // The step scales with frame time and does not overshoot: a frame of 0.02 seconds moves
        // 0.2 units when settling and 0.4 after a click.
        content->SetPosition(engine::Vector3::MoveTowards(at, _des, engine::Time::DeltaTime() * speed));
    } else {
        // Covers the last fraction exactly, so small remainders do not build up over many moves.
        content->SetPosition(_des);
        _endDragUp = _ButtonDown = false;
        UpdateButtons();
    }
}

// Hides the button that would lead past an end: of three pages, the first shows only next, the
// middle one both and the last only previous.
void ScrollRectItemMoveCenter::UpdateButtons() {
    const int count = static_cast<int>(_pageItems.size());
    if (count < 2) {
        Show(lastButton, false);
        Show(nextButton, false);
        return;
    }
    Show(lastButton, _currentSelected > 0);
    Show(nextButton, _currentSelected < count - 1);
}

// The buttons stay hidden until UpdateButtons runs again, from SetTarget or at the end of a move.
void ScrollRectItemMoveCenter::ClosePageButton() {
    Show(lastButton, false);
    Show(nextButton, false);
}

ZS_REFLECT(ScrollRectItemMoveCenter) {
    using T = ScrollRectItemMoveCenter;
    type.Base<engine::Behaviour>()
        .Field("center", &T::center)
        .Field("lastButton", &T::lastButton)
        .Field("nextButton", &T::nextButton)
        .Field("_tarSelection", &T::_tarSelection)
        .Field("_pageItems", &T::_pageItems)
        .Field("_currentSelected", &T::_currentSelected)
        .Field("_des", &T::_des)
        .Field("_endDragUp", &T::_endDragUp)
        .Field("_ButtonDown", &T::_ButtonDown)
        .Method("SetTarget", &T::SetTarget)
        .Method("CheckCenter", &T::CheckCenter)
        .Method("ClosePageButton", &T::ClosePageButton)
        .Method("MoveToPage", &T::MoveToPage);
}
