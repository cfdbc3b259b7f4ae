// The lab command reader: only the five classes, each field of its own kind, and the written form.
#include "shell/lab/LabCommands.h"
#include "shell/lab/LabRecords.h"

#include <gtest/gtest.h>

using namespace ZestLib;

namespace {

/// The command's class name and its info line; "" when the text is refused.
std::string Read(const std::string& text) {
    // A refusal gives "", which no accepted command can give, since its text holds at least the
    // class name and ": ". A command with an empty info line therefore still differs from a
    // refused one.
    auto c = LabCommandJson::Read(text);
    return c ? std::string(c->TypeName()) + ": " + c->GetCommandInfo() : std::string();
}

} // namespace

// Each row goes through the helper above, so one string compares both the class that was chosen
// and the fields it was given. The class is matched by the part of "$type" before the comma:
// "Any.Module", "X" and no module at all are accepted alike, while a leading space or another case
// is not.
TEST(LabCommandJson, ReadsOnlyTheFiveClassesWithFieldsOfTheirKind) {
    // An empty "read" means that the text must be refused. The refused number rows mark the limits
    // of UnitNumber: 1.5 is no whole number, and 4294967296 is 2 to the power 32, one more than 32
    // bits can hold.
    const struct {
        const char* text;
        const char* read;
    } rows[] = {
        {R"({"$type": "ZestLib.ChangeClassCodeCommand, ZestSchool.Shell", "NewClassCode": "ab12"})",
         "ZestLib.ChangeClassCodeCommand: Change class code to ab12"},
        {R"({"$type": "ZestLib.WarpCommand, Any.Module", "ActivityName": "SpellingBee", "ActivityID":
            "11111111-1111-1111-1111-111111111111", "UnitNumber": 3})",
         "ZestLib.WarpCommand: Launch Spelling Bee , Unit 3"},
        {R"({"$type": "ZestLib.LogoutCommand, X"})", "ZestLib.LogoutCommand: Log out"},
        {R"({"$type": "ZestLib.PauseDevicesCommand, X", "Pause": true})", "ZestLib.PauseDevicesCommand: Pause devices"},
        {R"({"$type": "ZestLib.PauseDevicesCommand, X", "Pause": false})", "ZestLib.PauseDevicesCommand: Unpause Devices"},
        {R"({"$type": "ZestLib.NoOpCommand, X"})", "ZestLib.NoOpCommand: Command cleared"},
        {R"({"$type": "ZestLib.NoOpCommand"})", "ZestLib.NoOpCommand: Command cleared"},
        // Absent or null fields keep their defaults.
        {R"({"$type": "ZestLib.ChangeClassCodeCommand, X", "NewClassCode": null})",
         "ZestLib.ChangeClassCodeCommand: Change class code to "},
        {R"({"$type": "ZestLib.WarpCommand, X"})", "ZestLib.WarpCommand: Launch  , Unit 0"},
        // Refused: another class, a name in other case, no "$type", one of another kind, not JSON.
        {R"({"$type": "ZestLib.FormatDiskCommand, X"})", ""},
        {R"({"$type": "zestlib.nooPcommand, X"})", ""},
        {R"({"$type": " ZestLib.NoOpCommand, X"})", ""},
        {R"({"NewClassCode": "ab12"})", ""},
        {R"({"$type": 7})", ""},
        {R"(["ZestLib.NoOpCommand, X"])", ""},
        {R"("ZestLib.NoOpCommand, X")", ""},
        {R"({"$type": "ZestLib.NoOpCommand, X")", ""},
        {"", ""},
        {R"({"$type": "ZestLib.ChangeClassCodeCommand, X", "NewClassCode": 12})", ""},
        {R"({"$type": "ZestLib.WarpCommand, X", "ActivityName": true})", ""},
        {R"({"$type": "ZestLib.WarpCommand, X", "ActivityID": 5})", ""},
        {R"({"$type": "ZestLib.WarpCommand, X", "UnitNumber": "3"})", ""},
        {R"({"$type": "ZestLib.WarpCommand, X", "UnitNumber": 1.5})", ""},
        {R"({"$type": "ZestLib.WarpCommand, X", "UnitNumber": 4294967296})", ""},
        {R"({"$type": "ZestLib.PauseDevicesCommand, X", "Pause": 1})", ""},
    };
    // The text is streamed because the rows have no names, so a failure would not tell which one
    // broke. EXPECT rather than ASSERT lets the rows after it run too.
    for (const auto& row : rows) EXPECT_EQ(Read(row.text), row.read) << row.text;
}

// A string is the right kind for ActivityID, so text that does not parse as a Guid costs only that
// field. The number 5 in the table above is of the wrong kind and costs the whole command.
TEST(LabCommandJson, AWarpIdThatIsNoGuidReadsAsTheEmptyGuid) {
    auto c = LabCommandJson::Read(R"({"$type": "ZestLib.WarpCommand, X", "ActivityID": "not-a-guid", "UnitNumber": 2})");
    // The cast only borrows: c stays the owner, so warp is valid as long as c lives. The result is
    // null both for a refused text and for another class, and the next check stops the test in
    // either case.
    auto* warp = dynamic_cast<WarpCommand*>(c.get());
    ASSERT_NE(warp, nullptr);
    EXPECT_TRUE(warp->ActivityID.IsEmpty());
    // The unit beside the bad ID must still be read, which shows that the command was not dropped
    // for its defaults.
    EXPECT_EQ(warp->UnitNumber, 2);
}

TEST(LabCommandJson, WritesTypeFirstAndReadsItsOwnText) {
    WarpCommand warp;
    warp.ActivityName = "Memory";
    // The result of Parse is dereferenced unchecked, so the literal has to stay a well-formed
    // Guid.
    warp.ActivityID = *Guid::Parse("11111111-2222-3333-4444-555555555555");
    warp.UnitNumber = 4;
    // The whole text is compared, so the order of the fields and the absence of spaces are part of
    // what is fixed here.
    EXPECT_EQ(LabCommandJson::Write(warp),
              R"({"$type":"ZestLib.WarpCommand, ZestSchool.Shell","ActivityName":"Memory","ActivityID":"11111111-2222-3333-4444-555555555555","UnitNumber":4})");
    PauseDevicesCommand pause;
    pause.Pause = true;
    EXPECT_EQ(LabCommandJson::Write(pause), R"({"$type":"ZestLib.PauseDevicesCommand, ZestSchool.Shell","Pause":true})");
    // A command without fields writes "$type" alone, with no comma after it.
    EXPECT_EQ(LabCommandJson::Write(LogoutCommand{}), R"({"$type":"ZestLib.LogoutCommand, ZestSchool.Shell"})");
    // The commands are passed by their base class, so the writer has to find the real class and
    // its fields by itself.
    for (const LabCommandBase* c : std::initializer_list<const LabCommandBase*>{&warp, &pause}) {
        auto back = LabCommandJson::Read(LabCommandJson::Write(*c));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCommandInfo(), c->GetCommandInfo());
    }
}

// Command stays plain text at this level: "{}" is kept as two characters, and an object in its
// place is refused below. Turning it into a command is a second step, done by LabCommandJson.
TEST(LabCommandRequest, ReadsTheReplyOrNothing) {
    auto r = LabCommandRequest::Read(R"({"LabCode": "room1", "Command": "{}", "CommandID": 9})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->LabCode, "room1");
    EXPECT_EQ(r->Command, "{}");
    EXPECT_EQ(r->CommandID, 9);
    // A reply without Command is still a reply, only with that field unset; the text "null" gives
    // no reply.
    EXPECT_FALSE(LabCommandRequest::Read(R"({"LabCode": "room1"})")->Command);
    // These are, in turn, no text, a null, a list, a string where a number belongs, an object
    // where text belongs, and JSON that is cut off.
    for (const char* bad : {"", "null", "[1]", R"({"CommandID": "9"})", R"({"Command": {"$type": "x"}})", "{"})
        EXPECT_FALSE(LabCommandRequest::Read(bad)) << bad;
}
