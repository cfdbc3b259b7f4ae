// FakeTracker: the task tracker's create-task and attachment routes on the loopback TestServer.
#pragma once

#include "support/FakeCloud.h"
#include "support/TestServer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// Serves, as strictly as the real tracker:
///   POST /api/v2/list/{list}/task             JSON {name, content} (texts, name not empty) with the bare
///                                              token in "Authorization"; answers {"id", "name"}
///   POST /api/v2/task/{id}/attachment          multipart: text "filename" and file "attachment"
/// A wrong token gets 401, another list or task 404, a malformed body 400.
class FakeTracker {
public:
    static constexpr const char* kList = "901234";
    static constexpr const char* kToken = "pk_7654321_TESTTOKENTESTTOKENTESTTOKEN0123";

    struct Attachment {
        std::string fileName; // the "filename" field
        std::string data;     // the "attachment" file's bytes
    };
    struct Task {
        std::string id, name, content;
        std::vector<Attachment> attachments;
    };

    FakeTracker();

    /// Sets "tracker"/"apiBase", "listId" and "token" to this fake (the test world puts them back).
    void PointAppAtMe() const;
    std::string BaseUrl() const { return server_.Url(); }

    /// The next create-task request answers with the fault instead (HttpError, DropConnection).
    void FailNextCreate(FakeFault fault);

    std::vector<Task> Tasks() const;
    std::vector<TestRequestRecord> Journal() const { return server_.Journal(); }
    TestServer& Server() { return server_; }

private:
    TestReply Create(const TestRequestRecord& request);
    TestReply Attach(const TestRequestRecord& request);
    bool Authorized(const TestRequestRecord& request) const;

    TestServer server_;
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::optional<FakeFault> createFault_;
    int nextId_ = 1;
};

} // namespace testing_support
