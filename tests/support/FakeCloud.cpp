/*
 * Plays the app's web service from memory, so tests can choose the answers and look at what was
 * sent. Every request enters at Serve, which strips the base path, applies a matching fault,
 * checks the headers and hands over to Route, which picks the handler. Serve holds mutex_
 * throughout, so the handlers and the private helpers they call take no lock, while the set-up and
 * query methods that touch the same state lock it themselves. Writes that are accepted change the
 * stored records and are also kept by kind through Record, where tests read them back.
 */
#include "support/FakeCloud.h"

#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>

namespace testing_support {

namespace {

using engine::Json;
using Clock = std::chrono::system_clock;

// The same routes and the same data are served under each of these prefixes. Serve strips them,
// and Requests puts them back to compare with the server's journal.
constexpr const char* kBases[] = {"/uslive", "/dev", "/cnlive", "/cndev"};
// The ID a withdrawal must carry in its path, where a completion has the start record's ID.
constexpr const char* kZeroGuid = "00000000-0000-0000-0000-000000000000";

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// GUID text as the fake keeps it: lower case, without quotes, braces or blanks around it.
std::string GuidKey(std::string text) {
    // The lenient form, for IDs handed in by tests: "{0A1B}" becomes "0a1b". IDs in requests go
    // through StrictGuid instead; both end in lower case, so keys from either side match.
    auto junk = [](char c) { return c == '"' || c == '{' || c == '}' || c == ' '; };
    while (!text.empty() && junk(text.front())) text.erase(text.begin());
    while (!text.empty() && junk(text.back())) text.pop_back();
    return Lower(std::move(text));
}

// UTC in whole seconds with a trailing Z. A four-digit year takes 20 characters, which fits the
// buffer with its end mark.
std::string FormatUtc(Clock::time_point time) {
    const std::time_t t = Clock::to_time_t(time);
    std::tm g{};
    ::gmtime_r(&t, &g);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &g);
    return buffer;
}

std::string RandomHex(std::size_t digits) {
    // The generator is shared by every FakeCloud in the process, and the lock of one instance does
    // not protect it from another, so it has its own.
    static std::mutex m;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(m);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i) out += kHex[random() % 16];
    return out;
}

std::string NewGuid() {
    std::string h = RandomHex(32);
    // Digit 12 opens the third group and is the version digit, 4 for a random GUID. The 32 digits
    // and four dashes make the 36 characters StrictGuid asks for.
    h[12] = '4';
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

TestReply JsonReply(int status, const Json& body) { return TestReply::Json(status, body.dump()); }

// The same three members as FakeFault::ErrorObject builds, so a test's fault looks like a refusal
// by the fake itself.
TestReply ErrorReply(int status, const std::string& type, const std::string& message) {
    return JsonReply(status, Json{{"errorType", type}, {"errorMessage", message}, {"stackTrace", Json::array()}});
}

TestReply Unauthorized() { return ErrorReply(401, "Unauthorized", "Authorization has been denied for this request."); }
TestReply NotFound(const std::string& what) { return ErrorReply(404, "NotFound", what + " not found."); }
TestReply BadBody() { return ErrorReply(400, "BadRequest", "The request body could not be read."); }
TestReply Stored() { return TestReply::Json(200, "{}"); }

/// The service reads JSON bodies only and answers JSON only.
std::optional<TestReply> RefusedHeaders(const TestRequestRecord& request) {
    // POST and PUT need the content type even with an empty body; a GET or DELETE needs it only
    // when it carries one.
    const bool carriesBody = !request.body.empty() || request.method == "POST" || request.method == "PUT";
    // Compared as a prefix, so "application/json; charset=utf-8" passes.
    if (carriesBody && request.Header("Content-Type").rfind("application/json", 0) != 0)
        return ErrorReply(415, "UnsupportedMediaType", "The request's content type must be application/json.");
    const std::string accept = request.Header("Accept");
    // A request without an Accept header takes whatever comes and is let through.
    if (request.HasHeader("Accept") && accept.find("application/json") == std::string::npos && accept.find("*/*") == std::string::npos)
        return ErrorReply(406, "NotAcceptable", "The service answers application/json only.");
    return std::nullopt;
}

/// A query value the app sends in quotation marks ("\"…\""), without them; nullopt when absent or unquoted.
std::optional<std::string> Quoted(const std::optional<std::string>& value) {
    // The length is checked because a lone quotation mark is both first and last character. Two
    // marks with nothing between them give an empty text, not nullopt.
    if (!value || value->size() < 2 || value->front() != '"' || value->back() != '"') return std::nullopt;
    return value->substr(1, value->size() - 2);
}

Json ParseBody(const std::string& body) {
    // The last argument turns exceptions off. Empty or unreadable text becomes a null value, which
    // the member checks below then treat as "not an object".
    Json j = Json::parse(body, nullptr, false);
    return j.is_discarded() ? Json() : j;
}

/// GUID text in the one form the service takes (8-4-4-4-12 hex digits, nothing around), lower case;
/// empty for any other text.
std::string StrictGuid(const std::string& text) {
    // 32 digits and four dashes. Braces, quotes or blanks make the text longer and so fail here.
    if (text.size() != 36) return {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return {};
    }
    return Lower(text);
}

/// The member named exactly so (the service's binder is case-sensitive); null when absent.
const Json& Member(const Json& object, const std::string& name) {
    // Static, because a reference to it is returned. The other results point into the object
    // passed in, so that object must outlive them.
    static const Json none;
    if (!object.is_object()) return none;
    if (auto it = object.find(name); it != object.end()) return *it;
    return none;
}

/// Whether the object has only members of these names (a misspelt one is refused, not ignored).
bool OnlyMembers(const Json& object, std::initializer_list<const char*> names) {
    // A null value, such as ParseBody gives for unreadable text, fails here, so handlers need no
    // separate test for it. Missing members pass; a handler that needs one checks it itself.
    if (!object.is_object()) return false;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; })) return false;
    return true;
}

/// Whether the members present come in the order given, as the service's writers fix it.
bool InOrder(const Json& object, std::initializer_list<const char*> names) {
    // Walks both lists once. With names A, B, C the object {A, C} passes because B is skipped, but
    // {C, A} fails: after C no name is left for A. This relies on Json keeping members in the
    // order of the text.
    auto next = names.begin();
    for (auto it = object.begin(); it != object.end(); ++it) {
        while (next != names.end() && it.key() != *next) ++next;
        if (next == names.end()) return false;
        ++next;
    }
    return true;
}

// A missing member, a null and a number all give the empty text, so callers cannot tell them from
// "".
std::string Text(const Json& object, const std::string& name) {
    const Json& m = Member(object, name);
    return m.is_string() ? m.get<std::string>() : std::string();
}

std::optional<long long> Number(const Json& object, const std::string& name) {
    const Json& m = Member(object, name);
    // A number written with a fraction, such as 3.0, is not an integer for the parser and gives
    // nullopt too.
    if (m.is_number_integer()) return m.get<long long>();
    return std::nullopt; // a number in quotes is a text, not a number

}

std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands: "%4A" becomes "J",
        // while "%4" stays "%4".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::optional<std::string> QueryValue(const std::string& query, const std::string& name) {
    for (std::size_t start = 0; start <= query.size();) {
        // find gives npos for the last entry, and min turns that into the end of the text.
        std::size_t end = std::min(query.find('&', start), query.size());
        std::string entry = query.substr(start, end - start);
        auto eq = entry.find('=');
        // The entry is split before it is decoded, so an encoded & or = inside a value survives:
        // id=a%26b gives "a&b". The first entry of that name wins, and one without = is passed
        // over.
        if (eq != std::string::npos && Decode(entry.substr(0, eq)) == name) return Decode(entry.substr(eq + 1));
        start = end + 1;
    }
    return std::nullopt;
}

bool PatternMatches(const std::string& pattern, const std::string& path) {
    if (!pattern.empty() && pattern.back() == '*') return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == path;
}

/// "/a/{x}/b" split into its segments.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> out;
    // Starts after the leading slash. A slash at the end adds an empty segment, so "/a/b/" gives
    // three and does not pass for "/a/b"; an empty path gives none.
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        // Decoded after the split, so an encoded slash stays inside its segment.
        out.push_back(Decode(path.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

} // namespace

// ---- faults ----------------------------------------------------------------------------------------

FakeFault FakeFault::HttpError(int status, std::string body) {
    // The body's first character later decides whether Serve sends it as JSON or as plain text.
    FakeFault f;
    f.kind = Kind::HttpError;
    f.status = status;
    f.body = std::move(body);
    return f;
}

FakeFault FakeFault::ErrorObject(const std::string& errorType, const std::string& errorMessage, int status) {
    FakeFault f;
    f.kind = Kind::ErrorObject;
    f.status = status;
    // Built through Json rather than by joining text, so quotes in the message are escaped.
    f.body = Json{{"errorType", errorType}, {"errorMessage", errorMessage}, {"stackTrace", Json::array()}}.dump();
    return f;
}

FakeFault FakeFault::Delay(double seconds) {
    // Unlike the other faults this one still lets the request be handled; Serve delays the real
    // answer.
    FakeFault f;
    f.kind = Kind::Delay;
    f.seconds = seconds;
    return f;
}

FakeFault FakeFault::NoAnswer() {
    FakeFault f;
    f.kind = Kind::NoAnswer;
    return f;
}

FakeFault FakeFault::DropConnection() {
    FakeFault f;
    f.kind = Kind::DropConnection;
    return f;
}

// Parsed anew at each call; a body that is not JSON gives null, and the raw text stays in body.
engine::Json FakeWrite::Json() const { return ParseBody(body); }

// ---- set-up ----------------------------------------------------------------------------------------

FakeCloud::FakeCloud() {
    // The handlers capture this, so the object must stay where it was built.
    for (const char* base : kBases)
        for (const char* method : {"GET", "POST", "DELETE", "PUT"})
            server_.Handle(method, std::string(base) + "/*", [this](const TestRequestRecord& r) { return Serve(r); });
}

FakeCloud::~FakeCloud() {
    // Stop the server's threads before the state they read goes away.
    server_.SetDown(true);
}

void FakeCloud::PointAppAtMe() {
    // Changes a copy of the current settings and puts it back whole, so entries other than the two
    // hosts are kept.
    nlohmann::json settings = engine::Settings::All();
    if (!settings.is_object()) settings = nlohmann::json::object();
    // Both regions get the fake's host, so the app reaches it whichever of the two is chosen.
    for (const char* region : {"global", "china"}) settings["region"][region]["apiHost"] = Host();
    engine::Settings::Use(std::move(settings));
    // The configuration the app keeps between runs. ServiceManager must reload after this call to
    // use it, as the activity harness does.
    engine::Preferences::SetString("ServiceManagerConfiguration",
                                   Json{{"urlBase", BaseUrl()}, {"retrySeconds", 1800}, {"timeout", 30}}.dump());
    engine::Preferences::Save();
}

void FakeCloud::AddStudent(FakeStudent student) {
    std::lock_guard lock(mutex_);
    // Noted before the student is moved into the map. Adding the same ID again replaces the
    // student, but the earlier pass code stays among the secrets.
    if (!student.passCode.empty()) secrets_.push_back(student.passCode);
    students_[student.id] = std::move(student);
}

void FakeCloud::AddAccount(FakeAccount account) {
    std::lock_guard lock(mutex_);
    if (!account.password.empty()) secrets_.push_back(account.password);
    // Accounts are not compared with those already there; the login takes the first whose email
    // and password fit.
    accounts_.push_back(std::move(account));
}

void FakeCloud::AddClass(FakeClass klass) {
    std::lock_guard lock(mutex_);
    // Only IDs of students are held here. They are looked up at each request, so the students may
    // be added after the class.
    classes_.push_back(std::move(klass));
}

// ---- sessions --------------------------------------------------------------------------------------

FakeCloud::Session& FakeCloud::NewSession(int studentID) {
    // The caller holds the lock. Earlier sessions of the student stay valid, and the new one goes
    // to the end, which StudentToken relies on to find the latest. Use the returned reference
    // before another session is added.
    Session s;
    s.token = "fk" + RandomHex(40);
    s.sessionID = NewGuid();
    s.studentID = studentID;
    s.expiration = Clock::now() + lifetime_;
    secrets_.push_back(s.token);
    sessions_.push_back(std::move(s));
    return sessions_.back();
}

// Built anew from the stored records each time, so a session check shows activities completed
// since the login. An unknown student gets an empty name and course code, and one without
// completions an empty list.
engine::Json FakeCloud::SessionJson(const Session& session) const {
    const auto student = students_.find(session.studentID);
    const bool known = student != students_.end();
    auto activities = completed_.find(session.studentID);
    Json progress{{"CourseCode", known ? student->second.courseCode : std::string()},
                  {"ActivityID", nullptr},
                  {"UnitNumber", nullptr},
                  {"Activities", activities != completed_.end() ? activities->second : Json::array()}};
    return Json{{"Token", session.token},           {"SessionID", session.sessionID},
                {"StayLoggedIn", false},            {"Expiration", FormatUtc(session.expiration)},
                {"StudentID", session.studentID},   {"StudentName", known ? student->second.name : std::string()},
                {"Progress", std::move(progress)}};
}

// Logs in without a request and without checking a pass code, and returns the text the server
// would send. Neither the ID nor the student has to be known.
std::string FakeCloud::LoginStudent(int studentID) {
    std::lock_guard lock(mutex_);
    return SessionJson(NewSession(studentID)).dump();
}

std::string FakeCloud::TokenOf(const std::string& sessionReply) { return Text(ParseBody(sessionReply), "Token"); }

std::string FakeCloud::StudentToken(int studentID) const {
    std::lock_guard lock(mutex_);
    // Searches from the end, so the newest session that is neither ended nor expired wins; without
    // one the result is empty.
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if (it->studentID == studentID && !it->ended && it->expiration > Clock::now()) return it->token;
    return {};
}

void FakeCloud::SetSessionLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(mutex_);
    // Applies to sessions made from now on. Those already open keep their time;
    // SetSessionExpiration changes them.
    lifetime_ = lifetime;
}

// A time in the past makes the session check answer 401 with the expiry error, and the bearer
// routes a plain 401.
void FakeCloud::SetSessionExpiration(const std::string& token, Clock::time_point expiration) {
    std::lock_guard lock(mutex_);
    for (auto& s : sessions_)
        if (s.token == token) s.expiration = expiration;
}

void FakeCloud::EndSession(const std::string& token) {
    std::lock_guard lock(mutex_);
    for (auto& s : sessions_)
        if (s.token == token) s.ended = true;
}

FakeCloud::Session* FakeCloud::BearerSession(const TestRequestRecord& request) {
    const std::string header = request.Header("Authorization");
    // "Bearer " has seven characters and must come first, in this spelling. An unknown, ended or
    // expired token all give null, so BearerRoute answers them alike. The pointer leads into
    // sessions_ and holds while the lock does.
    if (header.rfind("Bearer ", 0) != 0) return nullptr;
    const std::string token = header.substr(7);
    for (auto& s : sessions_)
        if (s.token == token && !s.ended && s.expiration > Clock::now()) return &s;
    return nullptr;
}

// ---- stored records --------------------------------------------------------------------------------

std::vector<FakeWrite> FakeCloud::Writes(FakeWriteKind kind) const {
    std::lock_guard lock(mutex_);
    auto it = writes_.find(kind);
    // A copy, so tests can go through it after the lock is released.
    return it == writes_.end() ? std::vector<FakeWrite>{} : it->second;
}

std::optional<std::string> FakeCloud::Artifact(int studentID, const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = artifacts_.find({studentID, GuidKey(id)});
    // nullopt says that nothing was stored, which the GET route cannot express: it sends an empty
    // text for both.
    if (it == artifacts_.end()) return std::nullopt;
    return it->second;
}

void FakeCloud::SetArtifact(int studentID, const std::string& id, std::string text) {
    std::lock_guard lock(mutex_);
    // Replaces the stored text without a Record, so Writes shows just what arrived by request.
    artifacts_[{studentID, GuidKey(id)}] = std::move(text);
}

void FakeCloud::SetUsageLimit(int studentID, std::string reply) {
    std::lock_guard lock(mutex_);
    // Sent later exactly as given, without parsing, so a test can also supply a reply that is not
    // valid JSON.
    usageLimits_[studentID] = std::move(reply);
}

void FakeCloud::AddCompletedActivity(int studentID, const std::string& activityID, int unit, int resultCode) {
    std::lock_guard lock(mutex_);
    auto& list = completed_[studentID];
    // A new map entry starts as null and must become an array before it is filled.
    if (!list.is_array()) list = Json::array();
    // The same members as a completion that arrives by request, but with no start record behind
    // it.
    list.push_back(Json{{"ActivityID", GuidKey(activityID)}, {"UnitNumber", unit}, {"StartedActivityID", nullptr},
                        {"StartedActivityContext", "Unknown"}, {"ResultCode", resultCode}, {"SubResultCode", nullptr}});
}

void FakeCloud::AddEncounterResult(int studentID, const std::string& activityID, int unit, const std::string& encounterID, float result) {
    std::lock_guard lock(mutex_);
    // The IDs are brought to lower case here because the progress query compares them as plain
    // text with StrictGuid's result.
    encounters_.push_back({studentID, GuidKey(activityID), unit, GuidKey(encounterID), result});
}

void FakeCloud::SetReleaseVersions(engine::Json releaseVersions) {
    std::lock_guard lock(mutex_);
    releaseVersions_ = std::move(releaseVersions);
}

void FakeCloud::Record(FakeWriteKind kind, const std::string& method, const std::string& path, const TestRequestRecord& request, int studentID) {
    // The caller holds the lock and calls this after its checks, so a refused request does not
    // appear in Writes. The path is the one without the base prefix.
    writes_[kind].push_back(FakeWrite{method, path, request.query, studentID, request.body});
}

// ---- faults and journal ----------------------------------------------------------------------------

void FakeCloud::Fault(const std::string& method, const std::string& pathPattern, FakeFault fault, int times) {
    std::lock_guard lock(mutex_);
    // A negative count keeps the fault until ClearFaults; a count of 2 serves two matching
    // requests.
    faults_.push_back({method, pathPattern, std::move(fault), times});
}

void FakeCloud::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<FakeFault> FakeCloud::TakeFault(const std::string& method, const std::string& path) {
    // The newest fault wins. With a lasting fault set first and a single one after it, the next
    // request gets the single one and later requests the lasting one again.
    for (auto it = faults_.rbegin(); it != faults_.rend(); ++it) {
        // Used-up faults stay in the list with a count of 0 and are passed over here, which
        // uncovers older ones.
        if (it->method != method || !PatternMatches(it->pattern, path) || it->times == 0) continue;
        FakeFault fault = it->fault;
        if (it->times > 0) --it->times;
        return fault;
    }
    return std::nullopt;
}

// Takes no lock, since it reads the server's journal and not the state behind mutex_. The path
// must be given without base prefix or query.
std::vector<TestRequestRecord> FakeCloud::Requests(const std::string& method, const std::string& relativePath) const {
    std::vector<TestRequestRecord> out;
    for (auto& r : server_.Journal()) {
        if (r.method != method) continue;
        for (const char* base : kBases)
            if (r.path == std::string(base) + relativePath) out.push_back(r);
    }
    return out;
}

std::vector<std::string> FakeCloud::Secrets() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // Holds the pass codes, passwords and tokens seen so far, also those typed in a failed login.
    // Duplicates are dropped and the order of arrival is kept.
    for (auto& s : secrets_)
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

// ---- serving ---------------------------------------------------------------------------------------

TestReply FakeCloud::Serve(const TestRequestRecord& request) {
    std::string path = request.path;
    for (const char* base : kBases) {
        const std::string b = base;
        // The slash is part of the comparison, so "/dev" is taken off "/dev/clients" but not off
        // "/device/clients". The break sees to it that one prefix at most is removed.
        if (path.compare(0, b.size() + 1, b + "/") == 0) {
            path = path.substr(b.size());
            break;
        }
    }
    // Held until the answer is built, so requests are handled one after another. Nothing called
    // from here may lock mutex_ again.
    std::lock_guard lock(mutex_);
    // Taken before the headers are checked, so a fault with a count is used up even by a request
    // that would have been refused.
    std::optional<FakeFault> fault = TakeFault(request.method, path);
    if (fault) {
        using K = FakeFault::Kind;
        switch (fault->kind) {
        case K::HttpError: {
            // A body that starts with { or [ goes out as JSON, and anything else, such as an HTML
            // error page or nothing, as plain text.
            const bool json = !fault->body.empty() && (fault->body.front() == '{' || fault->body.front() == '[');
            return json ? TestReply::Json(fault->status, fault->body) : TestReply::Text(fault->status, fault->body);
        }
        case K::ErrorObject: return TestReply::Json(fault->status, fault->body);
        case K::NoAnswer: return TestReply::Never();
        case K::DropConnection: return TestReply::Reset();
        // Route runs now and just its answer waits, so a write is already stored and recorded when
        // the app gives up on a slow reply.
        case K::Delay: return TestReply::Delayed(fault->seconds, Route(request.method, path, request));
        }
    }
    if (auto refused = RefusedHeaders(request)) return *refused;
    return Route(request.method, path, request);
}

TestReply FakeCloud::Route(const std::string& method, const std::string& path, const TestRequestRecord& request) {
    const std::vector<std::string> seg = Segments(path);
    // An empty path has no segments, so seg[0] must not be read unchecked.
    const std::string first = seg.empty() ? std::string() : seg[0];
    if (path == "/student-session") {
        // Another method on this path falls through to the 404 at the end.
        if (method == "POST") return StudentLogin(request);
        if (method == "GET") return SessionCheck(request);
    }
    if (path == "/account-session" && method == "POST") return AccountLogin(request);
    if (path == "/parent/students" && method == "GET") return ParentStudents(request);
    if (path == "/clients" && method == "GET") return JsonReply(200, Json{{"ReleaseVersions", releaseVersions_}});
    if (first == "class" && seg.size() == 3 && seg[1] == "by-login-code" && method == "GET") return ClassByCode(seg[2]);
    if (first == "student" && seg.size() == 3 && seg[2] == "passcode" && method == "POST") return SetPassCode(path, request);
    if (first == "lab") return Lab(method, path, request);
    // The token is checked before the rest of the path, so an unknown path below these three gives
    // 401 without a session and 404 with one.
    if (first == "started-activity" || first == "artifact" || first == "encounter") return BearerRoute(method, path, request);
    if (first == "student" && seg.size() == 4 && seg[2] == "usage-limit" && method == "GET") return BearerRoute(method, path, request);
    return ErrorReply(404, "NotFound", "No such route: " + method + " " + path);
}

TestReply FakeCloud::StudentLogin(const TestRequestRecord& request) {
    const Json body = ParseBody(request.body);
    const std::string passCode = Text(body, "StudentPassCode");
    // Noted before the checks, so the code of a refused login is listed in Secrets as well.
    if (!passCode.empty()) secrets_.push_back(passCode);
    static constexpr std::initializer_list<const char*> kMembers = {"StudentID", "CourseCode", "StudentPassCode"};
    if (!OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
    const auto id = Number(body, "StudentID");
    auto student = id ? students_.find(static_cast<int>(*id)) : students_.end();
    // An unknown student, one without a pass code and a wrong code get the same answer. Its status
    // is 200, so the app has to recognise the failure by the errorType in the body.
    if (student == students_.end() || student->second.passCode.empty() || student->second.passCode != passCode)
        return ErrorReply(200, "InvalidLogin", "Incorrect StudentID, LoginCode, or PassCode");
    return JsonReply(200, SessionJson(NewSession(student->first)));
}

TestReply FakeCloud::SessionCheck(const TestRequestRecord& request) {
    // The session check sends the bare token, without "Bearer ".
    const std::string token = request.Header("Authorization");
    for (const auto& s : sessions_) {
        // Without the test for an empty token, a request with no Authorization header would be
        // compared like a real one.
        if (s.token != token || token.empty()) continue;
        // Tested before the expiry, so a session both ended and expired counts as invalid and not
        // as expired.
        if (s.ended) break;
        if (s.expiration <= Clock::now())
            return ErrorReply(401, "SecurityTokenExpiredException", "IDX12401: Lifetime validation failed. The token is expired.");
        return JsonReply(200, SessionJson(s));
    }
    return ErrorReply(200, "InvalidSession", "Incorrect SessionID");
}

TestReply FakeCloud::AccountLogin(const TestRequestRecord& request) {
    const Json body = ParseBody(request.body);
    const std::string email = Text(body, "Email");
    const std::string password = Text(body, "Password");
    if (!password.empty()) secrets_.push_back(password);
    static constexpr std::initializer_list<const char*> kMembers = {"Email", "Password"};
    if (!OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
    for (const auto& a : accounts_) {
        // The email is compared without regard to case, the password exactly. An account without a
        // password cannot log in, not even with an empty one.
        if (strcasecmp(a.email.c_str(), email.c_str()) != 0 || a.password.empty() || a.password != password) continue;
        // Kept apart from the student sessions, so an account token does not open the bearer
        // routes.
        AccountSession s{"fa" + RandomHex(40), a.id};
        secrets_.push_back(s.token);
        accountSessions_.push_back(s);
        return JsonReply(200, Json{{"Token", s.token},   {"SessionID", NewGuid()}, {"Expiration", FormatUtc(Clock::now() + lifetime_)},
                                   {"ID", a.id},         {"Name", a.name},         {"Email", a.email},
                                   {"IsEnabled", a.isEnabled}, {"RoleCode", a.roleCode}});
    }
    return ErrorReply(200, "InvalidLogin", "Incorrect email address or password.");
}

TestReply FakeCloud::ParentStudents(const TestRequestRecord& request) {
    // The account token travels unchanged, without "Bearer ".
    const std::string token = request.Header("Authorization");
    for (const auto& s : accountSessions_) {
        if (s.token != token) continue;
        for (const auto& a : accounts_) {
            if (a.id != s.accountID) continue;
            Json list = Json::array();
            // IDs without a student in the fake are left out of the list instead of causing an
            // error.
            for (int id : a.studentIDs)
                if (auto st = students_.find(id); st != students_.end())
                    list.push_back(Json{{"ID", id}, {"Name", st->second.name}, {"IsExpired", false}, {"HasPassCode", !st->second.passCode.empty()}});
            return JsonReply(200, Json{{"Description", a.name + "'s students"}, {"Students", std::move(list)}});
        }
    }
    return Unauthorized();
}

TestReply FakeCloud::ClassByCode(const std::string& code) {
    for (const auto& c : classes_) {
        // The case of the code does not matter: "abc" finds a class with the code "ABC". If
        // several match, the first one added answers.
        if (strcasecmp(c.loginCode.c_str(), code.c_str()) != 0) continue;
        Json list = Json::array();
        for (int id : c.studentIDs)
            if (auto st = students_.find(id); st != students_.end())
                list.push_back(Json{{"ID", id}, {"Name", st->second.name}, {"IsExpired", false}, {"HasPassCode", !st->second.passCode.empty()}});
        // The start is set 30 days before the request and the end is open, so the class is under
        // way whenever the test runs.
        return JsonReply(200, Json{{"ID", c.id},
                                   {"Description", c.description},
                                   {"StartingOn", FormatUtc(Clock::now() - std::chrono::hours(24 * 30))},
                                   {"Ending", nullptr},
                                   {"CourseCode", c.courseCode},
                                   {"TeacherName", c.teacherName},
                                   {"Students", std::move(list)}});
    }
    return NotFound("Class");
}

TestReply FakeCloud::SetPassCode(const std::string& path, const TestRequestRecord& request) {
    const Json body = ParseBody(request.body);
    const std::string passCode = Text(body, "PassCode");
    if (!passCode.empty()) secrets_.push_back(passCode);
    static constexpr std::initializer_list<const char*> kMembers = {"StudentID", "PassCode"};
    if (!OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
    const auto id = Number(body, "StudentID");
    auto student = id ? students_.find(static_cast<int>(*id)) : students_.end();
    // An empty or missing pass code gets the same 404 as an unknown student, so a pass code cannot
    // be cleared by this route.
    if (student == students_.end() || passCode.empty()) return NotFound("Student");
    // Counts from the next login; sessions already open stay valid.
    student->second.passCode = passCode;
    Record(FakeWriteKind::PassCode, request.method, path, request, student->first);
    return Stored();
}

int FakeCloud::SetLabCommand(const std::string& labCode, std::string command) {
    std::lock_guard lock(mutex_);
    // The counter is shared with commands that arrive by request, so the same command sent twice
    // still gets a new, higher ID.
    const int id = nextLabCommandID_++;
    // One command is kept for each lab, and a new one replaces it. The key is lower case so that
    // GET finds it in any spelling, while the reply shows the code as it was given.
    labCommands_[Lower(labCode)] = Json{{"LabCode", labCode}, {"Command", std::move(command)}, {"CommandID", id}};
    return id;
}

TestReply FakeCloud::Lab(const std::string& method, const std::string& path, const TestRequestRecord& request) {
    const std::vector<std::string> seg = Segments(path);
    if (method == "POST" && path == "/lab/command") {
        const Json body = ParseBody(request.body);
        const std::string lab = Text(body, "LabCode");
        static constexpr std::initializer_list<const char*> kMembers = {"LabCode", "Command"};
        if (lab.empty() || !OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
        labCommands_[Lower(lab)] = Json{{"LabCode", lab}, {"Command", Text(body, "Command")}, {"CommandID", nextLabCommandID_++}};
        // No student is known on this route, so the write is recorded with -1.
        Record(FakeWriteKind::LabCommand, method, path, request, -1);
        return Stored();
    }
    if (method == "GET" && seg.size() == 3 && seg[2] == "command") {
        auto it = labCommands_.find(Lower(seg[1]));
        if (it == labCommands_.end()) return NotFound("Lab command");
        return JsonReply(200, it->second);
    }
    return ErrorReply(404, "NotFound", "No such route: " + method + " " + path);
}

TestReply FakeCloud::BearerRoute(const std::string& method, const std::string& path, const TestRequestRecord& request) {
    // Everything below works with the student of this session and not with an ID from the request,
    // so one student's token cannot touch another's records.
    Session* session = BearerSession(request);
    if (!session) return Unauthorized();
    const int student = session->studentID;
    const std::vector<std::string> seg = Segments(path);
    const Json body = ParseBody(request.body);

    if (seg[0] == "started-activity") {
        if (seg.size() == 1 && method == "POST") {
            static constexpr std::initializer_list<const char*> kMembers = {"ID", "ActivityID", "UnitNumber", "StartedAt", "Context"};
            const std::string id = StrictGuid(Text(body, "ID"));
            const std::string activity = StrictGuid(Text(body, "ActivityID"));
            const auto unit = Number(body, "UnitNumber");
            // ID, ActivityID and UnitNumber are required. StartedAt and Context may be missing,
            // but if present they must stand in their place in the order.
            if (id.empty() || activity.empty() || !unit || !OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
            // Completions and progress find the activity and unit here later, because their own
            // bodies do not name them.
            started_.push_back({id, activity, static_cast<int>(*unit), Text(body, "Context"), student});
            Record(FakeWriteKind::StartedActivity, method, path, request, student);
            return Stored();
        }
        if (seg.size() == 3 && seg[2] == "completed" && method == "DELETE") {
            const std::string activity = StrictGuid(QueryValue(request.query, "activityId").value_or(""));
            const std::string unit = QueryValue(request.query, "unit").value_or("");
            // A withdrawal names no start record: the path holds the all-zero ID, and the activity
            // and unit come in the query.
            if (StrictGuid(seg[1]) != kZeroGuid || activity.empty() || unit.empty()) return BadBody();
            if (auto list = completed_.find(student); list != completed_.end()) {
                Json kept = Json::array();
                // Keeps whatever does not match, so all completions of that activity and unit go,
                // however often it was completed. The unit is compared as text, so "01" does not
                // match 1.
                for (auto& a : list->second)
                    if (!(GuidKey(Text(a, "ActivityID")) == activity && std::to_string(Number(a, "UnitNumber").value_or(-1)) == unit))
                        kept.push_back(a);
                list->second = std::move(kept);
            }
            // Recorded and answered as stored even when there was nothing to remove.
            Record(FakeWriteKind::Withdrawal, method, path, request, student);
            return Stored();
        }
        if (seg.size() == 3 && (seg[2] == "completed" || seg[2] == "progress") && method == "POST") {
            const std::string startedID = StrictGuid(seg[1]);
            if (!body.is_object() || startedID.empty()) return BadBody();
            // Stays null when this student has no such start record. The request is then still
            // accepted and recorded, but changes neither the completions nor the encounter
            // results.
            const Started* started = nullptr;
            for (const auto& s : started_)
                if (s.id == startedID && s.studentID == student) started = &s;
            if (seg[2] == "completed") {
                static constexpr std::initializer_list<const char*> kMembers = {"CompletedAt", "ResultCode", "Rating"};
                if (!OnlyMembers(body, kMembers) || !InOrder(body, kMembers)) return BadBody();
                if (started) {
                    const Json& code = Member(body, "ResultCode");
                    // Result codes travel by name.
                    if (code != "COM" && code != "SKP") return BadBody();
                    // The name that travels becomes the number a session's progress holds: "COM"
                    // is stored as 0 and "SKP" as 1.
                    const int resultCode = code == "SKP" ? 1 : 0;
                    auto& list = completed_[student];
                    if (!list.is_array()) list = Json::array();
                    // The next SessionJson for this student includes this entry.
                    list.push_back(Json{{"ActivityID", started->activityID}, {"UnitNumber", started->unit},
                                        {"StartedActivityID", started->id}, {"StartedActivityContext", started->context},
                                        {"ResultCode", resultCode}, {"SubResultCode", nullptr}});
                }
                Record(FakeWriteKind::CompletedActivity, method, path, request, student);
            } else {
                static constexpr std::initializer_list<const char*> kMembers = {"StartedActivityID", "EncounterID", "CompletedAt", "Result"};
                const Json& result = Member(body, "Result");
                const Json& encounter = Member(body, "EncounterID");
                // Member gives null for a missing EncounterID, so missing and null are both
                // accepted; a text must be a full GUID.
                const bool encounterFits = encounter.is_null() || (encounter.is_string() && !StrictGuid(encounter.get<std::string>()).empty());
                // The start record's ID is in the path and in the body, and the two must agree
                // after both are brought to lower case.
                if (!result.is_number() || !encounterFits || StrictGuid(Text(body, "StartedActivityID")) != startedID ||
                    !OnlyMembers(body, kMembers) || !InOrder(body, kMembers))
                    return BadBody();
                if (started)
                    encounters_.push_back({student, started->activityID, started->unit, StrictGuid(Text(body, "EncounterID")), result.get<float>()});
                Record(FakeWriteKind::Progress, method, path, request, student);
            }
            return Stored();
        }
    }
    if (seg[0] == "encounter" && path == "/encounter/progress/by-activity-unit" && method == "GET") {
        const std::string activity = StrictGuid(QueryValue(request.query, "activityId").value_or(""));
        const std::string unit = QueryValue(request.query, "unitNumber").value_or("");
        if (activity.empty() || unit.empty()) return BadBody();
        const std::optional<std::string> result = QueryValue(request.query, "result");
        Json list = Json::array();
        for (const auto& e : encounters_) {
            if (e.studentID != student || e.activityID != activity || std::to_string(e.unit) != unit) continue;
            // The optional filter compares texts, so the query must write the number the way
            // FormatNumber does.
            if (result && engine::FormatNumber(e.result, true) != *result) continue;
            list.push_back(Json{{"Result", e.result}, {"EncounterID", e.encounterID}});
        }
        // No match gives an empty list with status 200, not a 404.
        return JsonReply(200, list);
    }
    if (seg[0] == "student" && seg.size() == 4 && seg[2] == "usage-limit" && method == "GET") {
        // A student reads only their own limits.
        if (seg[1] != std::to_string(student)) return ErrorReply(403, "Forbidden", "Not this student's limits.");
        auto it = usageLimits_.find(student);
        // Without a limit set by the test the answer is an empty object.
        return TestReply::Json(200, it == usageLimits_.end() ? std::string("{}") : it->second);
    }
    if (seg[0] == "artifact" && seg.size() == 2) {
        const std::pair<int, std::string> key{student, StrictGuid(seg[1])};
        if (key.second.empty()) return BadBody();
        if (method == "GET") {
            auto it = artifacts_.find(key);
            // A missing artifact is answered with 200 and an empty body, so the app has to take
            // empty text as "nothing stored".
            return TestReply::Json(200, it == artifacts_.end() ? std::string() : it->second);
        }
        if (method == "POST") {
            // The query says when the record was made and, while an activity runs, in which one.
            const auto started = QueryValue(request.query, "startedActivity");
            // dateGenerated must be there in quotation marks, though its content is not checked.
            // startedActivity may be missing, but if present it must be a quoted GUID.
            if (!Quoted(QueryValue(request.query, "dateGenerated")) || (started && StrictGuid(Quoted(started).value_or("")).empty()))
                return BadBody();
            // The body is kept as it came, without parsing, and replaces the artifact stored
            // before under that ID.
            artifacts_[key] = request.body;
            Record(FakeWriteKind::Artifact, method, path, request, student);
            return Stored();
        }
    }
    // Reached with a valid session when the method or the number of segments fits none of the
    // cases above.
    return ErrorReply(404, "NotFound", "No such route: " + method + " " + path);
}

} // namespace testing_support
