// Lab commands: the five commands a teacher posts to a classroom lab, and their JSON form.
#pragma once

#include "foundation/helpers/Guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ZestLib {

class LabCommandBase {
public:
    virtual ~LabCommandBase() = default;
    /// One line for the screens.
    virtual std::string GetCommandInfo() const = 0;
    /// The class name the "$type" text starts with.
    virtual std::string_view TypeName() const = 0;
};

class ChangeClassCodeCommand final : public LabCommandBase {
public:
    static constexpr std::string_view kTypeName = "ZestLib.ChangeClassCodeCommand";
    std::string NewClassCode;
    std::string GetCommandInfo() const override { return "Change class code to " + NewClassCode; }
    std::string_view TypeName() const override { return kTypeName; }
};

class WarpCommand final : public LabCommandBase {
public:
    static constexpr std::string_view kTypeName = "ZestLib.WarpCommand";
    std::string ActivityName;
    Guid ActivityID;
    std::int32_t UnitNumber = 0;
    std::string GetCommandInfo() const override;
    std::string_view TypeName() const override { return kTypeName; }
};

class LogoutCommand final : public LabCommandBase {
public:
    static constexpr std::string_view kTypeName = "ZestLib.LogoutCommand";
    std::string GetCommandInfo() const override { return "Log out"; }
    std::string_view TypeName() const override { return kTypeName; }
};

class PauseDevicesCommand final : public LabCommandBase {
public:
    static constexpr std::string_view kTypeName = "ZestLib.PauseDevicesCommand";
    bool Pause = false;
    std::string GetCommandInfo() const override { return Pause ? "Pause devices" : "Unpause Devices"; }
    std::string_view TypeName() const override { return kTypeName; }
};

class NoOpCommand final : public LabCommandBase {
public:
    static constexpr std::string_view kTypeName = "ZestLib.NoOpCommand";
    std::string GetCommandInfo() const override { return "Command cleared"; }
    std::string_view TypeName() const override { return kTypeName; }
};

/// The command JSON: "$type" first ("<class>, <module>"), then the class's fields.
struct LabCommandJson {
    static constexpr std::string_view kModuleName = "ZestSchool.Shell";

    static std::string Write(const LabCommandBase& command);
    /// Only the five classes, by the "$type" text before its first comma (compared exactly), with every
    /// field of its own kind (a text may be null); anything else, text that is not JSON included, gives
    /// none. A warp activity ID that is no GUID reads as the empty GUID.
    static std::shared_ptr<LabCommandBase> Read(std::string_view text);
};

} // namespace ZestLib
