// The login screen's calls to the student session manager, made by name through the registry as scenes make them.
#include "SessionFixture.h"

#include "engine/reflect/Reflect.h"
#include "learning/session/StudentSessionManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZestLib;
using engine::reflect::Value;

namespace {

class SessionRegistration : public session_fixture::SessionWorld, public ::testing::Test {};

TEST_F(SessionRegistration, TheDemoLoginIsCallableByName) {
    auto* m = StudentSessionManager::Instance();
    const auto* type = engine::reflect::TypeOf<StudentSessionManager>();
    const auto* create = type->FindMethodByName("CreateDemoSession");
    ASSERT_NE(create, nullptr);
    Value self = Value::FromObject(m);
    create->Invoke(self, std::vector<Value>{Value("Guest"), Value(session_fixture::kDemoCode)});
    ASSERT_NE(m->Session(), nullptr);
    EXPECT_EQ(m->Session()->StudentName, "Guest");
    EXPECT_EQ(m->Session()->Token, session_fixture::kDemoCode);

    // The scenes' demo check takes the class code as text.
    const auto* isDemo = type->FindMethodWithParameter("IsDemoCourse", engine::reflect::TypeOf<std::string>());
    ASSERT_NE(isDemo, nullptr);
    EXPECT_EQ(isDemo->Invoke(Value(), std::vector<Value>{Value("ABCD")}), Value(true)); // ignoring case
    EXPECT_EQ(isDemo->Invoke(Value(), std::vector<Value>{Value("other")}), Value(false));
}

} // namespace
