// SDL events fed through the platform's translation give the same input as TestWorld's scripted input.
#include "engine/platform/SdlInput.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using engine::KeyCode;
using engine::Vector2;

namespace {

// Drives two worlds with the same input by different routes and checks that they end up equal: a
// test scripts one directly and pushes matching SDL events, which Frame drains through one
// SdlInput into the other. The order is script and push, then Frame, then ExpectSameInput. Worlds
// and translator live for the whole test, so held buttons, keys and fingers carry over between
// frames. The last test instead checks what a component and the world see of focus and quit
// events.
class PlatformInput : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 100;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Start-up may leave events of its own in the queue, and the first Frame would hand them
        // to the world along with the pushed ones.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A high-density window: 2 drawable pixels per window point.
        sdl.SetSizes(kW / 2, kH / 2, kW, kH);
    }
    void TearDown() override { SDL_Quit(); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes window points counted from the top left, while the scripted world takes screen pixels
    // with y up: (30, 10) becomes x = 30 * 2 = 60 and y = (50 - 10) * 2 = 80.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y, e.motion.which = which;
        else e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    // x and y are fractions of the window from its top left, so (0.25, 0.25) is pixel (0.25 * 200,
    // (1 - 0.25) * 100) = (50, 75).
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    void Text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        Push(e);
    }
    /// Pumps the SDL queue into the second world and steps both.
    void Frame() {
        // The queue is emptied before either world steps, so events pushed together land in one
        // frame.
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Handle(e, fromSdl.world(), fromSdl.input());
        scripted.Step();
        fromSdl.Step();
    }
    void ExpectSameInput(const char* when) {
        SCOPED_TRACE(when);
        const engine::InputSystem &a = scripted.input(), &b = fromSdl.input();
        EXPECT_EQ(a.PointerPosition(), b.PointerPosition());
        for (int button = 0; button < engine::InputSystem::kPointerButtons; ++button) {
            EXPECT_EQ(a.PointerHeld(button), b.PointerHeld(button));
            EXPECT_EQ(a.PointerPressed(button), b.PointerPressed(button));
            EXPECT_EQ(a.PointerReleased(button), b.PointerReleased(button));
        }
        // Fatal, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(a.Touches().size(), b.Touches().size());
        for (std::size_t i = 0; i < a.Touches().size(); ++i) {
            EXPECT_EQ(a.Touches()[i].fingerId, b.Touches()[i].fingerId);
            EXPECT_EQ(a.Touches()[i].position, b.Touches()[i].position);
            EXPECT_EQ(a.Touches()[i].phase, b.Touches()[i].phase);
        }
        for (KeyCode k : {KeyCode::A, KeyCode::Space, KeyCode::LeftArrow, KeyCode::Return, KeyCode::F5}) {
            EXPECT_EQ(a.KeyHeld(k), b.KeyHeld(k));
            EXPECT_EQ(a.KeyPressed(k), b.KeyPressed(k));
            EXPECT_EQ(a.KeyReleased(k), b.KeyReleased(k));
        }
        EXPECT_EQ(a.InputString(), b.InputString());
    }

    testing_support::TestWorld scripted, fromSdl;
    engine::SdlInput sdl;
};

TEST_F(PlatformInput, MouseGivesThePointerAndTheTouchMadeFromIt) {
    // Window point (10, 40) of a 100 x 50 window is screen pixel (20, 20) of 200 x 100, y up.
    scripted.PressPointer({20, 20});
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 40);
    Frame();
    ExpectSameInput("pressed");
    // Two empty touch lists would also compare equal, so the touch is checked by itself.
    ASSERT_EQ(fromSdl.input().Touches().size(), 1u);
    EXPECT_EQ(fromSdl.input().Touches()[0].phase, engine::TouchPhase::Began);

    scripted.MovePointer({60, 80});
    Mouse(SDL_MOUSEMOTION, 30, 10);
    Frame();
    ExpectSameInput("dragged");

    scripted.ReleasePointer();
    Mouse(SDL_MOUSEBUTTONUP, 30, 10);
    Frame();
    ExpectSameInput("released");

    // Button 1 here is SDL's button 3, so the translation cannot just subtract one from SDL's
    // number.
    scripted.input().SetPointerButton(1, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 10, SDL_BUTTON_RIGHT);
    Frame();
    ExpectSameInput("right button");

    // Mouse events SDL makes up from a touch are not a second pointer.
    Mouse(SDL_MOUSEMOTION, 0, 0, 0, SDL_TOUCH_MOUSEID);
    // The scripted world gets nothing this time: had the event been used, the pointer would have
    // jumped from (60, 80) to the top left corner.
    Frame();
    ExpectSameInput("stand-in mouse ignored");
}

TEST_F(PlatformInput, FingersBecomeTouchesWithSmallIds) {
    scripted.SetTouches({{0, {50, 75}}});
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Frame();
    ExpectSameInput("one finger");

    scripted.SetTouches({{0, {100, 75}}, {1, {150, 25}}});
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.75f, 0.75f);
    Frame();
    ExpectSameInput("two fingers");

    // Leaving id 0 out matches the finger-up event. The remaining finger must keep id 1 and not be
    // renumbered.
    scripted.SetTouches({{1, {150, 25}}});
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    Frame();
    ExpectSameInput("first lifted");
}

TEST_F(PlatformInput, KeysAndTypedText) {
    scripted.PressKey(KeyCode::A);
    scripted.PressKey(KeyCode::LeftArrow);
    scripted.input().AddTextInput("aé");
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Text("aé");
    Frame();
    ExpectSameInput("down");
    // The key-down for A must not add a letter of its own, or this would read "aaé".
    EXPECT_EQ(fromSdl.input().InputString(), "aé");

    scripted.ReleaseKey(KeyCode::A);
    scripted.PressKey(KeyCode::F5);
    scripted.PressKey(KeyCode::Return);
    Key(SDL_KEYUP, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_F5);
    // The keypad's Enter must arrive as the same Return key that the scripted world pressed.
    Key(SDL_KEYDOWN, SDLK_KP_ENTER);
    Frame();
    ExpectSameInput("next");
    EXPECT_EQ(fromSdl.input().InputString(), ""); // text lasts one frame
}

TEST_F(PlatformInput, FocusAndQuitReachTheWorld) {
    struct Watcher : engine::Behaviour {
        std::vector<bool>* seen = nullptr;
        void OnApplicationFocus(bool focused) override { seen->push_back(focused); }
    };
    std::vector<bool> seen;
    fromSdl.Create("watcher")->AddComponent<Watcher>()->seen = &seen;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    // Both changes fall in one frame, yet each must be reported, in order, and not just the final
    // state.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(fromSdl->QuitRequested());
}

} // namespace
