// Registry: name lookup, assignability, members, overload resolution, enums, structs and records.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace ZestLib {
// The field count and the property Count differ only in case and store different numbers, so a
// test can tell which of them a lookup returned.
class RegistryProbe : public engine::Behaviour {
public:
    int count = 3;
    std::string label = "a";
    std::vector<int> items;
    engine::SceneEvent<int> onCount;
    int Count() const { return count; }
    // Stores ten times its argument, so a write through the property (2 gives 20) cannot be
    // mistaken for one through the field (7 gives 7).
    void SetCount(int c) { count = c * 10; }
    // The returned text names the overload that ran. A Behaviour is also a Component, so a probe
    // argument fits both.
    std::string Take(engine::Component*) { return "component"; }
    std::string Take(engine::Behaviour*) { return "behaviour"; }
    // The two signatures mirror each other: for two probe arguments each is the closer match in
    // one position, so neither wins.
    std::string Pair(engine::Behaviour*, engine::Component*) { return "bc"; }
    std::string Pair(engine::Component*, engine::Behaviour*) { return "cb"; }
    int Twice(int x) { return 2 * x; }
    static int Answer() { return 42; }

private:
    // The registration body takes the address of the private secret_, which needs this friend
    // declaration.
    ZS_REFLECT_FRIEND(RegistryProbe);
    int secret_ = 5;
};
class StringValueProbe : public engine::Behaviour {};
} // namespace ZestLib

// Lives outside any namespace and holds two count fields, its own 99 and the inherited 3, so field
// lookup has to begin at the most derived type.
class GlobalProbe : public ZestLib::RegistryProbe {
public:
    int count = 99; // hides the base field
};

// Extension operations and a generic method.
struct ProbeExtensions {
    // The first parameter decides which types an extension applies to; this one takes any
    // component.
    static std::string Describe(engine::Component* c) { return "component " + c->Owner()->Name(); }
    static int Triple(int x) { return 3 * x; }
    // Registered under the name Describe, so that two extensions share a name and differ only in
    // how specific their first parameter is.
    static std::string Describe2(engine::Behaviour*) { return "behaviour"; }
};

// The number 1 is skipped, so Runtime parsing to 2 shows that the value is returned and not the
// position in the list.
enum class ProbeMode { Manual = 0, Runtime = 2 };

struct ProbePoint {
    float x = 0;
    int y = 0;
    bool operator==(const ProbePoint&) const = default;
};

// The virtual destructor makes the class polymorphic, which is what lets a shared_ptr to
// ProbeShape be recognised at run time as holding a ProbeCircle.
class ProbeShape {
public:
    virtual ~ProbeShape() = default;
    std::string name = "shape";
};
class ProbeCircle : public ProbeShape {
public:
    float radius = 1;
};

// Take and Pair are overloaded, so a bare member address would be ambiguous; the casts pick one
// signature for each registration.
ZS_REFLECT(ZestLib::RegistryProbe) {
    using P = ZestLib::RegistryProbe;
    type.Base<engine::Behaviour>()
        .Field("count", &P::count)
        .Field("label", &P::label)
        .Field("items", &P::items)
        .Field("onCount", &P::onCount)
        .Field("secret", &P::secret_)
        .Property("Count", &P::Count, &P::SetCount)
        .Property("Count", &P::Count, &P::SetCount)
        .Method("Take", static_cast<std::string (P::*)(engine::Component*)>(&P::Take))
        .Method("Take", static_cast<std::string (P::*)(engine::Behaviour*)>(&P::Take))
        .Method("Pair", static_cast<std::string (P::*)(engine::Behaviour*, engine::Component*)>(&P::Pair))
        .Method("Pair", static_cast<std::string (P::*)(engine::Component*, engine::Behaviour*)>(&P::Pair))
        .Method("Twice", &P::Twice)
        .Method("Answer", &P::Answer);
}
// The order matters here: the component version of Describe is declared before the behaviour
// version, and the extension tests check both that order and which one a lookup by name returns.
ZS_REFLECT(ProbeExtensions) {
    type.Extension("Describe", &ProbeExtensions::Describe)
        .Extension("Triple", &ProbeExtensions::Triple)
        .Extension("Describe", &ProbeExtensions::Describe2)
        .GenericMethod("Make", [](const engine::reflect::Type* arg) {
            // Runs once for a requested type and builds a concrete Method for it, with that type
            // as the result.
            engine::reflect::Method m;
            m.name = "Make";
            m.returnType = arg;
            m.isStatic = true;
            // The type pointer is captured by value because the Method outlives this call; a
            // captured reference to the parameter would dangle. Receiver and arguments are
            // ignored.
            m.invoke = [arg](engine::reflect::Value&, std::span<const engine::reflect::Value>) { return arg->Create(); };
            return m;
        });
}
ZS_REFLECT(ZestLib::StringValueProbe) { type.Base<engine::Behaviour>(); }
// Registers the hiding field next to the inherited one. The base link keeps label and the other
// members of RegistryProbe reachable.
ZS_REFLECT(GlobalProbe) { type.Base<ZestLib::RegistryProbe>().Field("count", &GlobalProbe::count); }
ZS_REFLECT(ProbeMode) { type.Enum("Manual", ProbeMode::Manual).Enum("Runtime", ProbeMode::Runtime); }
ZS_REFLECT(ProbePoint) { type.Field("x", &ProbePoint::x).Field("y", &ProbePoint::y); }
ZS_REFLECT(ProbeShape) { type.Field("name", &ProbeShape::name); }
ZS_REFLECT(ProbeCircle) { type.Base<ProbeShape>().Field("radius", &ProbeCircle::radius); }

namespace {
using namespace engine::reflect;
using engine::Json;
using testing_support::TestWorld;

TEST(ReflectRegistry, NamesAndAssignability) {
    const Type* probe = TypeOf<ZestLib::RegistryProbe>();
    EXPECT_EQ(probe->FullName(), "ZestLib.RegistryProbe");
    EXPECT_EQ(probe->SimpleName(), "RegistryProbe");
    EXPECT_EQ(probe->Namespace(), "ZestLib");
    EXPECT_EQ(probe->Module(), "ZestLib");
    // Nothing in the registration states the kind; it follows from the registered engine base.
    EXPECT_EQ(probe->GetKind(), Kind::Component);
    EXPECT_EQ(TypeOf<GlobalProbe>()->FullName(), "GlobalProbe");
    EXPECT_EQ(TypeOf<engine::SceneObject>()->GetKind(), Kind::SceneObject);
    EXPECT_EQ(TypeOf<std::vector<int>>()->FullName(), "List<int>");
    // Comparing pointers is enough: TypeOf yields one Type object for a C++ type, and the list's
    // element refers to that same object.
    EXPECT_EQ(TypeOf<std::vector<int>>()->Element(), TypeOf<int>());

    struct Lookup {
        const char* name;
        const Type* expected;
    };
    // A name that cannot be resolved gives null and does not throw. The part after the comma
    // restricts the match: the same full name is found with module ZestLib and not with App.
    const Lookup lookups[] = {
        {"ZestLib.RegistryProbe", probe},
        {"RegistryProbe", probe},                       // short name, framework namespace put in front
        {"ZestLib.RegistryProbe, ZestLib", probe},      // module-qualified
        {"ZestLib.RegistryProbe, App", nullptr},        // wrong module
        {"StringValueProbe", TypeOf<ZestLib::StringValueProbe>()},
        {"GlobalProbe", TypeOf<GlobalProbe>()},
        {"SceneObject", TypeOf<engine::SceneObject>()},
        {"int", TypeOf<int>()},
        {"string", TypeOf<std::string>()},
        {"Vector3", TypeOf<engine::Vector3>()},
        {"registryprobe", nullptr}, // exact case only
        {"NoSuchType", nullptr},
        {"", nullptr},
    };
    for (auto& l : lookups) EXPECT_EQ(Registry::Find(l.name), l.expected) << l.name;

    struct Assign {
        const Type* to;
        const Type* from;
        bool ok;
    };
    // Read each row as "to accepts from". Assignability follows the registered bases upwards and
    // does no numeric widening, so int does not fit float.
    const Assign assigns[] = {
        {TypeOf<engine::Component>(), probe, true},
        {TypeOf<engine::Behaviour>(), TypeOf<GlobalProbe>(), true},
        {probe, TypeOf<engine::Component>(), false},
        {TypeOf<Value>(), TypeOf<int>(), true}, // the root type accepts everything
        {TypeOf<float>(), TypeOf<int>(), false},
        {TypeOf<ProbeShape>(), TypeOf<ProbeCircle>(), true},
        {TypeOf<engine::Object>(), TypeOf<engine::SceneObject>(), true},
    };
    for (auto& a : assigns) EXPECT_EQ(a.to->IsAssignableFrom(a.from), a.ok) << a.to->FullName() << " <- " << a.from->FullName();
}

TEST(ReflectRegistry, FieldsPropertiesAndEvents) {
    TestWorld w;
    auto* p = w.Create("p")->AddComponent<ZestLib::RegistryProbe>();
    Value self = Value::FromObject(p);
    const Type* t = self.GetType();
    ASSERT_EQ(t, TypeOf<ZestLib::RegistryProbe>());

    // A field wins over a property of the same name; the binder asks for fields first.
    const Member* count = t->FindField("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Get(self), Value(3));
    count->Set(self, Value(7));
    EXPECT_EQ(p->count, 7);
    // The setter runs, so 2 is stored as 20.
    t->FindProperty("Count")->Set(self, Value(2));
    EXPECT_EQ(p->count, 20);
    EXPECT_EQ(t->FindField("secret")->Get(self), Value(5));
    EXPECT_THROW(count->Set(self, Value(1.5f)), ArgumentError); // no blind casts
    EXPECT_THROW(count->Get(Value(1)), ArgumentError);         // wrong instance

    // The list is built with its element type given, and assigning it converts the boxed numbers
    // into the vector<int> field.
    t->FindField("items")->Set(self, Value::NewList(TypeOf<int>(), {Value(1), Value(2)}));
    EXPECT_EQ(p->items, (std::vector<int>{1, 2}));

    int seen = 0;
    p->onCount.AddListener([&](int v) { seen = v; });
    const Member* ev = t->FindField("onCount");
    EXPECT_EQ(ev->type->GetKind(), Kind::Event);
    // The event is reached by address and never copied; a copy would lack the listener added
    // above.
    EXPECT_EQ(ev->event(self), &p->onCount);
    EXPECT_EQ(ev->Get(self).AsEvent(), &p->onCount);
    p->onCount.Invoke(4);
    EXPECT_EQ(seen, 4);

    // Inherited members are found through the base; a hiding field wins.
    auto* g = w.Create("g")->AddComponent<GlobalProbe>();
    Value gv = Value::FromObject(g);
    // The search starts at GlobalProbe and gives 99, not the inherited 3. Label comes from
    // RegistryProbe, and Enabled from further up, since neither probe registers it.
    EXPECT_EQ(gv.GetType()->FindField("count")->Get(gv), Value(99));
    EXPECT_EQ(gv.GetType()->FindField("label")->Get(gv), Value("a"));
    EXPECT_EQ(gv.GetType()->FindProperty("Enabled")->Get(gv), Value(true));

    // The scene object is destroyed while self still refers to its component. Reading a field then
    // throws instead of touching the freed object.
    w->DestroyImmediate(p->Owner());
    EXPECT_TRUE(self.IsNone()); // a destroyed handle reads as none
    EXPECT_THROW(count->Get(self), ArgumentError);
}

TEST(ReflectRegistry, OverloadResolution) {
    TestWorld w;
    auto* p = w.Create("p")->AddComponent<ZestLib::RegistryProbe>();
    const Type* t = TypeOf<ZestLib::RegistryProbe>();
    const Type* probe = t;
    const Type* comp = TypeOf<engine::Component>();

    const Type* one[] = {probe}; // derived argument: the Behaviour overload is the most specific
    const Method* m = t->FindMethod("Take", one);
    ASSERT_NE(m, nullptr);
    Value args[] = {Value::FromObject(p)};
    EXPECT_EQ(m->Invoke(Value::FromObject(p), args), Value("behaviour"));
    // The lookup goes by the types in the array. With Component given, the other overload is
    // chosen and then runs although the actual argument is a probe: Invoke does not choose again.
    const Type* base[] = {comp};
    EXPECT_EQ(t->FindMethod("Take", base)->Invoke(Value::FromObject(p), args), Value("component"));

    const Type* two[] = {probe, probe}; // (B, C) and (C, B) fit equally well
    EXPECT_THROW(t->FindMethod("Pair", two), AmbiguityError);
    // A Component cannot be passed as a Behaviour, so a Component in second place rules out one
    // signature and leaves a single match.
    const Type* exact[] = {probe, comp};
    EXPECT_NE(t->FindMethod("Pair", exact), nullptr);

    // The lookup refuses what the invocation would refuse: int matches, float gives null and not a
    // converted call.
    EXPECT_EQ(t->FindMethodWithParameter("Twice", TypeOf<int>())->Invoke(Value::FromObject(p), std::vector<Value>{Value(4)}), Value(8));
    EXPECT_EQ(t->FindMethodWithParameter("Twice", TypeOf<float>()), nullptr);
    // A static method accepts an empty receiver.
    EXPECT_EQ(t->FindMethodWithoutParameters("Answer")->Invoke(Value(), {}), Value(42));
    // A name shared by two overloads throws, while an unknown name gives null, so callers can tell
    // "which one" from "not there".
    EXPECT_THROW(t->FindMethodByName("Take"), AmbiguityError);
    EXPECT_NE(t->FindMethodByName("Twice"), nullptr);
    EXPECT_EQ(t->FindMethodByName("Nope"), nullptr);

    // Invokers check argument kinds and counts.
    const Method* twice = t->FindMethodByName("Twice");
    // The three refusals are a double for an int, a missing argument, and a receiver that is no
    // probe.
    EXPECT_THROW(twice->Invoke(Value::FromObject(p), std::vector<Value>{Value(4.0)}), ArgumentError);
    EXPECT_THROW(twice->Invoke(Value::FromObject(p), {}), ArgumentError);
    EXPECT_THROW(twice->Invoke(Value(1), std::vector<Value>{Value(4)}), ArgumentError);
    // Base methods are reachable from the derived type.
    EXPECT_NE(TypeOf<GlobalProbe>()->FindMethodByName("StopAllRoutines"), nullptr);
}

TEST(ReflectRegistry, ExtensionOperationsAndGenericMethods) {
    TestWorld w;
    auto* p = w.Create("p")->AddComponent<ZestLib::RegistryProbe>();
    // Those whose first parameter accepts the type, in declaration order.
    // Other modules extend components too; only this file's operations are looked at.
    auto forProbe = Registry::ExtensionsFor(TypeOf<ZestLib::RegistryProbe>());
    // Erasing keeps the remaining order, so the indices below still reflect the order of
    // declaration.
    std::erase_if(forProbe, [](const ExtensionOp* op) { return op->name != "Describe"; });
    ASSERT_EQ(forProbe.size(), 2u);
    EXPECT_EQ(forProbe[0]->method.parameters[0], TypeOf<engine::Component>());
    EXPECT_EQ(forProbe[1]->method.parameters[0], TypeOf<engine::Behaviour>());
    // Both Describe extensions accept a probe. Unlike method lookup, this neither throws nor
    // prefers the more specific one: the first declared wins, hence "component p" below.
    const ExtensionOp* describe = Registry::FindExtension(TypeOf<ZestLib::RegistryProbe>(), "Describe");
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe->method.Invoke(Value(), std::vector<Value>{Value::FromObject(p)}), Value("component p"));
    // A scene object is not a component, so neither Describe applies to it.
    EXPECT_EQ(Registry::FindExtension(TypeOf<engine::SceneObject>(), "Describe"), nullptr);
    EXPECT_NE(Registry::FindExtension(TypeOf<int>(), "Triple"), nullptr);

    const Method* make = TypeOf<ProbeExtensions>()->FindMethodWithoutParameters("Make");
    ASSERT_NE(make, nullptr);
    ASSERT_TRUE(make->IsGeneric());
    // The generic method is only a template. It has to be instantiated with a type first, and the
    // Method returned then runs like an ordinary one.
    EXPECT_THROW(make->Invoke(Value(), {}), NotSupportedError);
    const Method made = make->instantiate(TypeOf<ProbePoint>());
    EXPECT_EQ(made.returnType, TypeOf<ProbePoint>());
    EXPECT_EQ(made.Invoke(Value(), {}), ToValue(ProbePoint{}));
}

TEST(ReflectRegistry, EnumsStructsAndRecords) {
    const Type* mode = TypeOf<ProbeMode>();
    EXPECT_EQ(mode->GetKind(), Kind::Enum);
    // Accepts an enumerator's name in exact case or its number as text; anything else gives
    // nullopt.
    EXPECT_EQ(mode->ParseEnum("Runtime"), 2);
    EXPECT_EQ(mode->ParseEnum("2"), 2);
    EXPECT_EQ(mode->ParseEnum("runtime"), std::nullopt);
    EXPECT_EQ(ToValue(ProbeMode::Runtime).ToString(), "Runtime");
    EXPECT_EQ(FromValue<ProbeMode>(mode->FromJson(Json("Runtime"))), ProbeMode::Runtime);

    // Structs are values: a copy written through a field leaves the original alone.
    Value a = ToValue(ProbePoint{1.5f, 2});
    Value b = a;
    // Set writes into the box it is given, so b becomes {1.5, 9} while a keeps y = 2.
    TypeOf<ProbePoint>()->FindField("y")->Set(b, Value(9));
    EXPECT_EQ(FromValue<ProbePoint>(a).y, 2);
    EXPECT_EQ(FromValue<ProbePoint>(b).y, 9);
    EXPECT_EQ(a, ToValue(ProbePoint{1.5f, 2}));
    EXPECT_EQ(a.ToJson(), Json::parse(R"({"x":1.5,"y":2})"));
    // A member absent from the JSON is tolerated: only y is given and it arrives as 4.
    EXPECT_EQ(FromValue<ProbePoint>(TypeOf<ProbePoint>()->FromJson(Json::parse(R"({"y":4})"))).y, 4);

    // Records are references: identity equality, base views through the registered bases.
    auto circle = std::make_shared<ProbeCircle>();
    // The pointer's declared type is ProbeShape, yet the Value reports ProbeCircle, the type of
    // the object it holds.
    Value r = ToValue(std::shared_ptr<ProbeShape>(circle));
    EXPECT_EQ(r.GetType(), TypeOf<ProbeCircle>());
    EXPECT_EQ(r.GetType()->FindField("name")->Get(r), Value("shape"));
    EXPECT_EQ(FromValue<std::shared_ptr<ProbeShape>>(r).get(), circle.get());
    // A second Value made from the same pointer is equal; a new circle with identical fields, as
    // in the next check, is not.
    EXPECT_EQ(r, ToValue(std::shared_ptr<ProbeShape>(circle)));
    EXPECT_FALSE(r == ToValue(std::make_shared<ProbeCircle>()));
}

} // namespace
