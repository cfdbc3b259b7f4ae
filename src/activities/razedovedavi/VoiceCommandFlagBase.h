// VoiceCommandFlagBase: a mark on a sticker saying it has received a kind of voice command; the
// tutorial reads the three kinds below.
#pragma once

#include "engine/core/Component.h"

class VoiceCommandFlagBase : public engine::Behaviour {
public:
    bool isSet() const { return isSet_; }
    void SetMet() { isSet_ = true; }
    void ClearMet() { isSet_ = false; }

private:
    bool isSet_ = false;
};

/// Set by a noun command.
class NounFlag : public VoiceCommandFlagBase {};
/// Set by a colour command.
class ColorFlag : public VoiceCommandFlagBase {};
/// Set by a size command.
class SizeFlag : public VoiceCommandFlagBase {};
