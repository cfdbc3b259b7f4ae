// The value model's methods as scenes and bindings call them by name: the overloaded Load, IsValid, IsGuid.
#include "foundation/values/IntValue.h"

#include "engine/reflect/Reflect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZestLib;
using engine::reflect::TypeOf;
using engine::reflect::Value;

// Picks overloads through reflection in two ways, by one parameter type and by the full parameter
// list, then invokes them on a wrapped component.
TEST(ValueMethods, LoadIsValidAndIsGuidAreCallableByName) {
    testing_support::TestWorld w;
    auto* v = w.Create("v")->AddComponent<IntValue>();
    Value self = Value::FromObject(v);
    const auto* type = TypeOf<IntValue>();

    // Load is overloaded, so its name alone would be ambiguous; the string parameter selects the
    // overload that parses text.
    type->FindMethodWithParameter("Load", TypeOf<std::string>())->Invoke(self, std::vector<Value>{Value("4")});
    EXPECT_EQ(v->value, 4);
    // The full list of parameter types picks the overload taking a token and a flag.
    const auto* loadToken = type->FindMethod("Load", std::vector<const engine::reflect::Type*>{TypeOf<Json>(), TypeOf<bool>()});
    ASSERT_NE(loadToken, nullptr);
    loadToken->Invoke(self, std::vector<Value>{Value(Json(9)), Value(true)});
    EXPECT_EQ(v->value, 9);

    EXPECT_EQ(type->FindMethodByName("IsValid")->Invoke(self, std::vector<Value>{Value("scene")}), Value(true));
    const auto* isGuid = type->FindMethodByName("IsGuid");
    // IsGuid needs no object, so self is empty. 32 hex digits without dashes are accepted.
    EXPECT_EQ(isGuid->Invoke(Value(), std::vector<Value>{Value("6F9619FF8B86D011B42D00C04FC964FF")}), Value(true));
    EXPECT_EQ(isGuid->Invoke(Value(), std::vector<Value>{Value("cat")}), Value(false));
}
