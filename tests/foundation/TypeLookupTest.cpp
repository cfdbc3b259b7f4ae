/*
 * Looks things up by text through the reflection registry: types by class name, extension
 * operations by receiver type and name, and values from their JSON form. The small structs are
 * registered only to set up name cases: one short name is shared by a framework and an application
 * class, the other belongs to the framework alone. Lookup results are compared as type pointers,
 * so equal means the same registered type.
 */
#include "foundation/helpers/ScreenBorder.h"
#include "foundation/helpers/StringyGuid.h"
#include "foundation/helpers/TypeUtility.h"
#include "support/TestWorld.h"

#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZestLib {
struct LookupShared {
    int v = 0;
};
struct LookupFrameworkOnly {
    int v = 0;
};
} // namespace ZestLib
// An application class whose short name is also a framework class's short name.
struct LookupShared {
    int v = 0;
};

ZS_REFLECT(ZestLib::LookupShared) { type.Field("v", &ZestLib::LookupShared::v); }
ZS_REFLECT(ZestLib::LookupFrameworkOnly) { type.Field("v", &ZestLib::LookupFrameworkOnly::v); }
ZS_REFLECT(LookupShared) { type.Field("v", &LookupShared::v); }

using engine::reflect::TypeOf;
using ZestLib::TypeUtility;

TEST(TypeLookup, FullNamesFirstThenTheShortNameInTheFrameworkNamespace) {
    EXPECT_EQ(TypeUtility::GetTypeByName("ZestLib.LookupShared"), TypeOf<ZestLib::LookupShared>());
    // The application's class by its full name comes before the framework namespace is put in front.
    EXPECT_EQ(TypeUtility::GetTypeByName("LookupShared"), TypeOf<LookupShared>());
    // No class has this as its full name, so the lookup goes on to "ZestLib.LookupFrameworkOnly".
    EXPECT_EQ(TypeUtility::GetTypeByName("LookupFrameworkOnly"), TypeOf<ZestLib::LookupFrameworkOnly>());
    EXPECT_EQ(TypeUtility::GetTypeByName("ZestLib.StringyGuid"), TypeUtility::GetTypeByName("StringyGuid"));
    EXPECT_NE(TypeUtility::GetTypeByName("StringyGuid"), nullptr);
    // Case counts: neither the full name nor the prefixed one matches in lower case.
    EXPECT_EQ(TypeUtility::GetTypeByName("lookupshared"), nullptr);
    EXPECT_EQ(TypeUtility::GetTypeByName("NoSuchThing"), nullptr);
}

TEST(TypeLookup, ExtensionOperationsAreFoundForTheirFirstParameter) {
    using engine::reflect::Value;
    // The receiver travels as the first argument, so the invoke below gets an empty Value as its
    // self.
    const auto* addSpacing = ZestLib::TypeExtensions::GetExtensionMethod(TypeOf<std::string>(), "AddSpacing");
    ASSERT_NE(addSpacing, nullptr);
    Value none;
    const std::vector<Value> args{Value("RoadMenuLogic")};
    EXPECT_EQ(addSpacing->method.invoke(none, args), Value("Road Menu Logic"));
    EXPECT_EQ(ZestLib::TypeExtensions::GetExtensionMethod(TypeOf<std::string>(), "addSpacing"), nullptr);

    testing_support::TestWorld w;
    // The inner Create runs first and makes "Main" the parent, hence the path "~/Main/Box".
    auto* o = w.Create("Box", w.Create("Main"));
    const auto* path = ZestLib::TypeExtensions::GetExtensionMethod(TypeOf<engine::SceneObject>(), "GetFullPath");
    ASSERT_NE(path, nullptr);
    const std::vector<Value> objectArg{engine::reflect::ToValue(o)};
    EXPECT_EQ(path->method.invoke(none, objectArg), Value("~/Main/Box"));
}

TEST(TypeLookup, StringyGuidAndScreenBorderTravelAsJson) {
    const auto* guidType = TypeOf<ZestLib::StringyGuid>();
    // Upper case is accepted on reading; writing gives lower case.
    const auto read = guidType->FromJson(engine::Json("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(read.ToJson(), engine::Json("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const auto border = TypeOf<ZestLib::ScreenBorder>()->FromJson(engine::Json::parse(R"({"Left":0.1,"Top":0.2})"));
    // Left is the first number and Top the fourth; the two sides left out of the JSON stay 0.
    EXPECT_EQ(engine::reflect::FromValue<ZestLib::ScreenBorder>(border), (ZestLib::ScreenBorder{0.1f, 0, 0, 0.2f}));
}
