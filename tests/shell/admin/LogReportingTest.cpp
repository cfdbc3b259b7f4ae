// The console capture: bounded and ordered under writers on many threads, entries written out with their
// cut and trace, and the log viewer's filters.
#include "shell/admin/Log.h"
#include "shell/admin/LogReporting.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using ZestLib::Log;
using ZestLib::LogReporting;
using ZestLib::LogType;

namespace {

// Feeds the log store by its two ways in, engine::Debug calls and direct calls to
// CaptureLogThreaded, and reads it back through LogsForDisplay, which applies the viewer's
// filters. Adding the component is all it takes for Debug lines to arrive, so the tests clear the
// store before they count or index entries. The LogEntry and LogAttachment tests need no world:
// they check how a single entry is formatted and how text is reduced to ASCII.
struct Capture : ::testing::Test {
    testing_support::TestWorld world;
    LogReporting* reporting = world.Create("Reports")->AddComponent<LogReporting>();
};

// Appends whole pieces, so times counts pieces and not bytes: 500 times "é" gives 1000 bytes of
// UTF-8.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

} // namespace

TEST_F(Capture, WritersOnSeveralThreadsLeaveTheNewest5000InOrder) {
    engine::Debug::SetEcho(false);
    reporting->ClearLogs();
    constexpr int kThreads = 4, kLines = 2000;
    // Four writers with 2000 lines each make 8000 entries, so 3000 must be dropped to end at the
    // limit of 5000. How many each writer loses depends on scheduling, and the checks below do not
    // assume a split.
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) engine::Debug::Log(std::to_string(t) + " " + std::to_string(i));
        });
    // Every writer has to finish before the store is read, or the snapshot could miss late lines;
    // a std::thread destroyed without a join would also end the process.
    for (auto& w : writers) w.join();

    const std::vector<Log> logs = reporting->LogsForDisplay();
    ASSERT_EQ(logs.size(), LogReporting::MAX_LOG_COUNT);
    // Each writer's lines that remain are its newest, in the order it wrote them.
    std::map<int, std::vector<int>> seen;
    for (const Log& log : logs) {
        const auto space = log.Message.find(' ');
        seen[std::stoi(log.Message.substr(0, space))].push_back(std::stoi(log.Message.substr(space + 1)));
    }
    std::size_t total = 0;
    for (const auto& [writer, lines] : seen) {
        // If 1200 lines of a writer remain, the first must be 2000 - 1200 + 0 = 800 and the last
        // 1999. A gap, a swap or a dropped newer line breaks the run.
        for (std::size_t k = 0; k < lines.size(); ++k)
            ASSERT_EQ(lines[k], kLines - static_cast<int>(lines.size()) + static_cast<int>(k)) << "writer " << writer;
        total += lines.size();
    }
    EXPECT_EQ(total, LogReporting::MAX_LOG_COUNT);

    // The store is full at this point, so the count must stay the same while the new entry appears
    // at the back.
    reporting->CaptureLogThreaded("one more", "", LogType::Log);
    EXPECT_EQ(reporting->Count(), LogReporting::MAX_LOG_COUNT) << "the 5001st entry drops the first";
    EXPECT_EQ(reporting->LogsForDisplay().back().Message, "one more");
}

TEST_F(Capture, LinesAreStoredAsTheyCameWithTheirContextAsTrace) {
    reporting->ClearLogs();
    engine::SceneObject* holder = world.Create("Holder");
    // The object passed as context gives the entry its trace, as a scene path; the next call
    // passes none and gets an empty trace.
    engine::Debug::LogWarning("careful", holder);
    engine::Debug::LogError("broken");
    engine::Debug::LogVerbose("chatter");
    const std::vector<Log> logs = reporting->LogsForDisplay();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].Type, LogType::Warning);
    EXPECT_EQ(logs[0].StackTrace, holder->FullPath());
    EXPECT_EQ(logs[1].Type, LogType::Error);
    EXPECT_EQ(logs[1].StackTrace, "");
    EXPECT_EQ(logs[2].Type, LogType::Log) << "verbose lines count as plain ones";
}

TEST(LogEntry, MessagesAreCutAt500CodePointsNeverInsideOne) {
    struct Case {
        std::string message, written;
    };
    // An "é" takes two bytes and the emoji below four, so a limit counted in bytes would cut these
    // strings too early or inside a character. With 499 letters the emoji is the 500th code point
    // and stays whole, while the "x" after it is the 501st and goes.
    const std::string a500 = Repeat("a", 500), e500 = Repeat("é", 500);
    for (const Case& c : {Case{a500, a500}, Case{a500 + "b", a500}, Case{e500, e500}, Case{e500 + "é", e500},
                          Case{Repeat("a", 499) + "😀", Repeat("a", 499) + "😀"},
                          Case{Repeat("a", 499) + "😀x", Repeat("a", 499) + "😀"}, Case{"short", "short"}}) {
        const Log log{LogType::Log, c.message, ""};
        EXPECT_EQ(log.ToString(), c.written) << c.message.size() << " bytes";
        EXPECT_EQ(log.Message, c.message) << "the stored entry keeps the whole message";
    }
}

TEST(LogEntry, TheTraceIsIndentedForErrorsWarningsAndExceptionsOnly) {
    struct Case {
        LogType type;
        bool withTrace;
        engine::Color color;
    };
    // The indent is repeated after the line break inside the trace, so "~/a" and "b" line up under
    // the message.
    const std::string indented = "msg\n       ~/a\n       b";
    // Assert shares the red of Error and Exception but leaves its trace out of ToString, so the
    // colour and the trace cannot be derived from one another.
    for (const Case& c : {Case{LogType::Error, true, engine::Color::Red()}, Case{LogType::Assert, false, engine::Color::Red()},
                          Case{LogType::Warning, true, engine::Color::Yellow()},
                          Case{LogType::Log, false, engine::Color::White()},
                          Case{LogType::Exception, true, engine::Color::Red()}}) {
        const Log log{c.type, "msg", "~/a\nb"};
        EXPECT_EQ(log.ToString(), c.withTrace ? indented : "msg") << static_cast<int>(c.type);
        // The verbose form has the indented trace for every type, and Details has it without the
        // indent, even where ToString leaves it out.
        EXPECT_EQ(log.ToVerboseString(), indented);
        EXPECT_EQ(log.MessageColor(), c.color);
        EXPECT_EQ(log.Details(), "msg\n~/a\nb");
    }
}

TEST_F(Capture, TheViewerFiltersByTypeAndByTextIgnoringCase) {
    reporting->ClearLogs();
    reporting->CaptureLogThreaded("Say Hello", "", LogType::Log);
    reporting->CaptureLogThreaded("hello warning", "", LogType::Warning);
    reporting->CaptureLogThreaded("bye error", "", LogType::Error);
    reporting->CaptureLogThreaded("assert hello", "", LogType::Assert);
    reporting->CaptureLogThreaded("thrown", "", LogType::Exception);
    // Reads the store afresh at each call, so a changed filter field shows in the next comparison
    // without any refresh call.
    const auto messages = [&] {
        std::vector<std::string> out;
        for (const Log& log : reporting->LogsForDisplay()) out.push_back(log.Message);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(messages(), (V{"Say Hello", "hello warning", "bye error", "assert hello", "thrown"}));
    // This one switch hides three types: Error, Assert and Exception.
    reporting->DisplayErrors = false;
    EXPECT_EQ(messages(), (V{"Say Hello", "hello warning"}));
    reporting->DisplayErrors = true;
    reporting->DisplayWarnings = false;
    reporting->DisplayNormal = false;
    EXPECT_EQ(messages(), (V{"bye error", "assert hello", "thrown"}));
    reporting->DisplayWarnings = reporting->DisplayNormal = true;
    reporting->filterString = "HELLO";
    EXPECT_EQ(messages(), (V{"Say Hello", "hello warning", "assert hello"}));
    // The switches and the text filter apply together: "Say Hello" matches the text but is a plain
    // entry, so it drops out.
    reporting->DisplayNormal = false;
    EXPECT_EQ(messages(), (V{"hello warning", "assert hello"}));
    reporting->ClearLogs();
    EXPECT_TRUE(messages().empty());
}

TEST(LogAttachment, EachCodePointOutsideAsciiBecomesOneQuestionMark) {
    // The three replaced characters take two, three and four bytes in UTF-8, yet each gives a
    // single question mark. The line break in the next case is ASCII and stays.
    EXPECT_EQ(LogReporting::ToAscii("café ☕ 😀 ok"), "caf? ? ? ok");
    EXPECT_EQ(LogReporting::ToAscii("plain\n"), "plain\n");
}
