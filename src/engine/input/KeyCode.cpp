// Registration of KeyCode, which lives in KeyCode.h only.
#include "engine/input/KeyCode.h"
#include "engine/reflect/Reflect.h"

// Ties each key's name to its enumerator for reflection. Keys outside the three runs are listed
// singly; the runs are computed from their first enumerator.
ZS_REFLECT(engine::KeyCode) {
    using K = engine::KeyCode;
    type.Enum("None", K::None).Enum("Backspace", K::Backspace).Enum("Tab", K::Tab).Enum("Return", K::Return)
        .Enum("Escape", K::Escape).Enum("Space", K::Space).Enum("Delete", K::Delete)
        .Enum("UpArrow", K::UpArrow).Enum("DownArrow", K::DownArrow).Enum("RightArrow", K::RightArrow)
        .Enum("LeftArrow", K::LeftArrow).Enum("RightShift", K::RightShift).Enum("LeftShift", K::LeftShift)
        .Enum("RightControl", K::RightControl).Enum("LeftControl", K::LeftControl).Enum("RightAlt", K::RightAlt)
        .Enum("LeftAlt", K::LeftAlt).Enum("Mouse0", K::Mouse0).Enum("Mouse1", K::Mouse1).Enum("Mouse2", K::Mouse2);
    // The runs: Alpha0..Alpha9, A..Z, F1..F12.
    static const std::string digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                         "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    // Needs Alpha0 to Alpha9 to be consecutive in the enum: index 3 pairs "Alpha3" with Alpha0 +
    // 3. An enumerator inserted inside a run would shift the names after it.
    for (int i = 0; i < 10; ++i) type.Enum(digits[i], static_cast<K>(static_cast<int>(K::Alpha0) + i));
    // The name is the letter itself, so 'C' registers "C" as A + 2.
    for (char c = 'A'; c <= 'Z'; ++c) type.Enum(std::string(1, c), static_cast<K>(static_cast<int>(K::A) + (c - 'A')));
    static const std::string functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // The last index, 11, pairs "F12" with F1 + 11.
    for (int i = 0; i < 12; ++i) type.Enum(functions[i], static_cast<K>(static_cast<int>(K::F1) + i));
}
