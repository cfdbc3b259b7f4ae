#include "support/FakeTracker.h"

#include "engine/reflect/Json.h"
#include "engine/storage/Settings.h"

#include <nlohmann/json.hpp>

namespace testing_support {
namespace {

TestReply TrackerError(int status, const std::string& err, const std::string& code) {
    return TestReply::Json(status, nlohmann::json{{"err", err}, {"ECODE", code}}.dump());
}

/// "/api/v2/<kind>/<key>/<leaf>" gives the key; empty for any other shape.
std::string KeyOf(const std::string& path, const std::string& kind, const std::string& leaf) {
    const std::string head = "/api/v2/" + kind + "/";
    const std::string tail = "/" + leaf;
    if (path.rfind(head, 0) != 0 || path.size() <= head.size() + tail.size() || !path.ends_with(tail)) return {};
    std::string key = path.substr(head.size(), path.size() - head.size() - tail.size());
    return key.find('/') == std::string::npos ? key : std::string();
}

} // namespace

FakeTracker::FakeTracker() {
    server_.Handle("POST", "/api/v2/list/*", [this](const TestRequestRecord& r) { return Create(r); });
    server_.Handle("POST", "/api/v2/task/*", [this](const TestRequestRecord& r) { return Attach(r); });
}

void FakeTracker::PointAppAtMe() const {
    nlohmann::json settings = engine::Settings::All();
    if (!settings.is_object()) settings = nlohmann::json::object();
    settings["tracker"] = {{"apiBase", BaseUrl()}, {"listId", kList}, {"token", kToken}};
    engine::Settings::Use(std::move(settings));
}

void FakeTracker::FailNextCreate(FakeFault fault) {
    std::lock_guard lock(mutex_);
    createFault_ = std::move(fault);
}

std::vector<FakeTracker::Task> FakeTracker::Tasks() const {
    std::lock_guard lock(mutex_);
    return tasks_;
}

bool FakeTracker::Authorized(const TestRequestRecord& request) const {
    return request.Header("Authorization") == kToken;
}

TestReply FakeTracker::Create(const TestRequestRecord& request) {
    std::lock_guard lock(mutex_);
    if (createFault_) {
        const FakeFault fault = *createFault_;
        createFault_.reset();
        if (fault.kind == FakeFault::Kind::DropConnection) return TestReply::Reset();
        if (fault.kind == FakeFault::Kind::NoAnswer) return TestReply::Never();
        return TestReply::Text(fault.status, fault.body);
    }
    if (!Authorized(request)) return TrackerError(401, "Token invalid", "OAUTH_025");
    if (KeyOf(request.path, "list", "task") != kList) return TrackerError(404, "List not found", "ITEM_013");
    if (request.Header("Content-Type").rfind("application/json", 0) != 0)
        return TrackerError(400, "Content type must be JSON", "INPUT_001");
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string() ||
        body["name"].get<std::string>().empty() || (body.contains("content") && !body["content"].is_string()))
        return TrackerError(400, "Task name invalid", "INPUT_005");
    Task task{"t" + std::to_string(nextId_++), body["name"], body.value("content", std::string()), {}};
    tasks_.push_back(task);
    return TestReply::Json(200, nlohmann::json{{"id", task.id}, {"name", task.name}}.dump());
}

TestReply FakeTracker::Attach(const TestRequestRecord& request) {
    std::lock_guard lock(mutex_);
    if (!Authorized(request)) return TrackerError(401, "Token invalid", "OAUTH_025");
    const std::string id = KeyOf(request.path, "task", "attachment");
    Task* task = nullptr;
    for (Task& t : tasks_)
        if (t.id == id) task = &t;
    if (!task) return TrackerError(404, "Task not found", "ITEM_015");
    const TestFormPart* name = nullptr;
    const TestFormPart* file = nullptr;
    for (const TestFormPart& part : request.form) {
        if (part.name == "filename" && part.fileName.empty()) name = &part;
        if (part.name == "attachment" && !part.fileName.empty()) file = &part;
    }
    if (!name || !file) return TrackerError(400, "No attachment supplied", "UPLOAD_002");
    task->attachments.push_back({name->content, file->content});
    return TestReply::Json(200, nlohmann::json{{"id", id + "-a" + std::to_string(task->attachments.size())}}.dump());
}

} // namespace testing_support
