// Registered methods with reference, view and text-pointer parameters and reference results; default names of
// nested types.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/PersistentCall.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>

// Registered without a base, so it travels as a boxed copy: Point takes it by const reference and
// PointRef hands one back.
struct ArgPoint {
    int x = 0;
    int y = 0;
};
// Copyable and plain: boxed by value, or shared as a record when held through std::shared_ptr.
struct ArgTally {
    int total = 0;
};
// The tests hold the derived ArgCircle through std::shared_ptr, so it reaches Shape as a record
// that is viewed as ArgShape through the registered base.
class ArgShape {
public:
    virtual ~ArgShape() = default;
    std::string name = "shape";
};
class ArgCircle : public ArgShape {};

// The void methods leave a trace of what they received in last, so a test can tell which body ran
// and whether the argument arrived intact. Join and the four accessors at the end answer through
// their results instead.
class ArgsProbe : public engine::Behaviour {
public:
    std::string last;
    // Differs both from a default ArgPoint and from the {9, 9} written later, so a stale or
    // aliased result can be told apart.
    ArgPoint point{1, 2};
    engine::SceneEvent<> onPing;

    void Text(const std::string& s) { last = "text " + s; }
    void View(std::string_view s) { last = "view " + std::string(s); }
    void Chars(const char* s) { last = std::string("chars ") + s; }
    void Copy(std::string s) { last = "copy " + std::move(s); }
    // An rvalue reference binds only to a string that may be emptied, so the text moved from here
    // must not be one that somebody still needs.
    void Moved(std::string&& s) { last = "moved " + std::move(s); }
    void Point(const ArgPoint& p) { last = "point " + std::to_string(p.x) + "," + std::to_string(p.y); }
    void Shape(const ArgShape& s) { last = "shape " + s.name; }
    void Guid(const engine::Guid& g) { last = "guid " + g.ToString(); }
    void List(const std::vector<int>& v) { last = "list " + std::to_string(v.size()); }
    void Any(const engine::reflect::Value& v) { last = "any " + v.ToString(); }
    // Owner() is called without a null check. The body relies on an empty argument having been
    // refused before it runs.
    void Component(const engine::Component& c) { last = "component " + c.Owner()->Name(); }
    void Rename(engine::SceneObject& o) { o.SetName("renamed"); last = "renamed"; }
    void Add(ArgTally& t) { t.total += 5; last = "added"; }
    // Two text parameters of different forms in one call: converting the second must leave the
    // first one readable.
    void Two(std::string_view a, const std::string& b) { last = std::string(a) + "+" + b; }
    static std::string Join(std::string_view a, const char* b) { return std::string(a) + b; }
    // The listener list that carried the argument goes away during the call.
    void ViewAndDrop(std::string_view s) {
        // Emptying the list comes before s is read. The view stays valid only if the caller keeps
        // the argument alive for the whole call, apart from the list that supplied it.
        onPing.SetPersistentCalls({}, nullptr);
        last = "dropped " + std::string(s);
    }

    const std::string& Last() const { return last; }
    // The view points into last, so a result that kept it would change with the next write to
    // last.
    std::string_view LastView() const { return last; }
    const ArgPoint& PointRef() const { return point; }
    // The result refers to a live scene object, so reflection must yield a handle to that same
    // object and not a copy.
    engine::SceneObject& OwnerRef() { return *Owner(); }
};

namespace engine {
// Its twin in ZestLib has the same struct and enum names, so the full names of the two Mode types
// have to differ by namespace.
struct NestedNameProbe {
    enum class Mode { A };
};
} // namespace engine
namespace ZestLib {
struct NestedNameProbe {
    enum class Mode { A };
};
} // namespace ZestLib

ZS_REFLECT(ArgPoint) { type.Field("x", &ArgPoint::x).Field("y", &ArgPoint::y); }
ZS_REFLECT(ArgTally) { type.Field("total", &ArgTally::total); }
ZS_REFLECT(ArgShape) { type.Field("name", &ArgShape::name); }
ZS_REFLECT(ArgCircle) { type.Base<ArgShape>(); }
ZS_REFLECT(engine::NestedNameProbe::Mode) { type.Enum("A", engine::NestedNameProbe::Mode::A); }
ZS_REFLECT(ZestLib::NestedNameProbe::Mode) { type.Enum("A", ZestLib::NestedNameProbe::Mode::A); }
// Each method name appears once in this list, which lets Fixture::Call look methods up by name
// alone; an overloaded name makes that lookup throw AmbiguityError.
ZS_REFLECT(ArgsProbe) {
    using P = ArgsProbe;
    type.Base<engine::Behaviour>()
        .Field("onPing", &P::onPing)
        .Method("Text", &P::Text)
        .Method("View", &P::View)
        .Method("Chars", &P::Chars)
        .Method("Copy", &P::Copy)
        .Method("Moved", &P::Moved)
        .Method("Point", &P::Point)
        .Method("Shape", &P::Shape)
        .Method("Guid", &P::Guid)
        .Method("List", &P::List)
        .Method("Any", &P::Any)
        .Method("Component", &P::Component)
        .Method("Rename", &P::Rename)
        .Method("Add", &P::Add)
        .Method("Two", &P::Two)
        .Method("Join", &P::Join)
        .Method("ViewAndDrop", &P::ViewAndDrop)
        .Method("Last", &P::Last)
        .Method("LastView", &P::LastView)
        .Method("PointRef", &P::PointRef)
        .Method("OwnerRef", &P::OwnerRef);
}

namespace {
using namespace engine::reflect;
using testing_support::TestWorld;

// Members initialise in declaration order and each builds on an earlier one: the world creates
// holder, holder gets the probe, and self wraps the probe. Reordering them would read
// uninitialised pointers.
struct Fixture {
    TestWorld w;
    engine::SceneObject* holder = w.Create("holder");
    ArgsProbe* probe = holder->AddComponent<ArgsProbe>();
    Value self = Value::FromObject(probe);

    Value Call(const char* name, std::vector<Value> args) {
        const Method* m = TypeOf<ArgsProbe>()->FindMethodByName(name);
        // A misspelt name throws something other than ArgumentError, so the EXPECT_THROW checks
        // below cannot pass because of a method that was never registered.
        if (!m) throw std::runtime_error(std::string("not registered: ") + name);
        return m->Invoke(self, args);
    }
};

TEST(ReflectMethodArgs, EachParameterFormReadsItsArgument) {
    Fixture f;
    const auto guid = *engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The parameter member is the reflected type used for the lookup, without reference or const.
    // For Shape that is ArgShape although the argument holds an ArgCircle.
    struct Row {
        const char* method;
        std::vector<Value> args;
        const Type* parameter;
        std::string expected;
    };
    // The first five rows all look up std::string: strings, views and character pointers share one
    // reflected parameter type, so callers need not know which form the C++ method declares.
    const std::vector<Row> rows = {
        {"Text", {Value("a")}, TypeOf<std::string>(), "text a"},
        {"View", {Value("b")}, TypeOf<std::string>(), "view b"},
        {"Chars", {Value("c")}, TypeOf<std::string>(), "chars c"},
        {"Copy", {Value("d")}, TypeOf<std::string>(), "copy d"},
        {"Moved", {Value("e")}, TypeOf<std::string>(), "moved e"},
        {"Point", {ToValue(ArgPoint{3, 4})}, TypeOf<ArgPoint>(), "point 3,4"},
        {"Shape", {ToValue(std::make_shared<ArgCircle>())}, TypeOf<ArgShape>(), "shape shape"},
        {"Guid", {Value(guid)}, TypeOf<engine::Guid>(), "guid " + guid.ToString()},
        {"List", {ToValue(std::vector<int>{1, 2, 3})}, TypeOf<std::vector<int>>(), "list 3"},
        {"Any", {Value(7)}, TypeOf<Value>(), "any 7"},
        {"Component", {Value::FromObject(f.probe)}, TypeOf<engine::Component>(), "component holder"},
        {"Rename", {Value::FromObject(f.w.Create("other"))}, TypeOf<engine::SceneObject>(), "renamed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        // Finding the method by its parameter type also checks what the registration deduced from
        // the signature, which a lookup by name would not.
        const Method* m = TypeOf<ArgsProbe>()->FindMethodWithParameter(row.method, row.parameter);
        ASSERT_NE(m, nullptr);
        // A temporary argument list: nothing the method reads may outlive it.
        m->Invoke(f.self, std::vector<Value>(row.args));
        EXPECT_EQ(f.probe->last, row.expected);
    }

    // A void method yields an empty Value. Forty characters exceed the inline buffer of the common
    // std::string implementations, so a view left pointing at a temporary would be exposed.
    EXPECT_EQ(f.Call("Two", {Value("x"), Value(std::string(40, 'y'))}), Value());
    EXPECT_EQ(f.probe->last, "x+" + std::string(40, 'y'));
    // Join is static, so the receiver that Call passes along plays no part. Its result is an owned
    // string of 31 characters.
    EXPECT_EQ(f.Call("Join", {Value(std::string(30, 'p')), Value("q")}), Value(std::string(30, 'p') + "q"));
    EXPECT_TRUE(TypeOf<ArgsProbe>()->FindMethodByName("Join")->isStatic);
}

TEST(ReflectMethodArgs, WrongArgumentsAndCopiedStructsForMutableReferencesAreRefused) {
    Fixture f;
    EXPECT_THROW(f.Call("Text", {Value(5)}), ArgumentError);
    // An empty Value is not taken for an empty string.
    EXPECT_THROW(f.Call("View", {Value()}), ArgumentError);
    EXPECT_THROW(f.Call("Point", {Value("no")}), ArgumentError);
    EXPECT_THROW(f.Call("Component", {Value()}), ArgumentError); // a reference is never null
    EXPECT_THROW(f.Call("Shape", {ToValue(ArgPoint{})}), ArgumentError);

    // A missing or foreign receiver is what gets reported, even when the argument does not fit either.
    const Method* text = TypeOf<ArgsProbe>()->FindMethodByName("Text");
    // Both receivers are paired with an int that Text would refuse as well, so the message shows
    // which check comes first.
    for (Value self : {Value(), ToValue(ArgPoint{})}) {
        SCOPED_TRACE(self.ToString());
        // A plain try block is used because the message has to be inspected; ADD_FAILURE covers
        // the case where nothing is thrown.
        try {
            text->Invoke(self, std::vector<Value>{Value(5)});
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find("is not an instance of ArgsProbe"), std::string::npos) << e.what();
        }
    }

    // A boxed struct is the argument's own copy, so a write through T& would be lost: refused.
    EXPECT_THROW(f.Call("Add", {ToValue(ArgTally{1})}), ArgumentError);
    // A record is shared: the write reaches its holder.
    auto shared = std::make_shared<ArgTally>(ArgTally{1});
    // Add writes 1 + 5 = 6 into the object that shared still points to, with no copy in between.
    f.Call("Add", {ToValue(shared)});
    EXPECT_EQ(shared->total, 6);
}

TEST(ReflectMethodArgs, ReferenceResultsAreCopiedOrHandled) {
    Fixture f;
    f.probe->last = std::string(50, 'z');
    Value last = f.Call("Last", {});
    Value view = f.Call("LastView", {});
    Value point = f.Call("PointRef", {});
    // Both members are overwritten only after the three results were taken. A result still
    // pointing into the probe would now read "changed" or 9 instead of the fifty z's and 1.
    f.probe->last = "changed";
    f.probe->point = {9, 9};
    EXPECT_EQ(last, Value(std::string(50, 'z')));
    EXPECT_EQ(view, Value(std::string(50, 'z')));
    EXPECT_EQ(FromValue<ArgPoint>(point).x, 1);
    // A returned view is registered as std::string, since the boxed text has to own its
    // characters.
    EXPECT_EQ(TypeOf<ArgsProbe>()->FindMethodByName("LastView")->returnType, TypeOf<std::string>());
    EXPECT_EQ(f.Call("OwnerRef", {}).AsObject(), f.holder);
}

TEST(ReflectMethodArgs, PersistentListenersPassStaticTextToEachForm) {
    Fixture f;
    // ViewAndDrop has to stay last: the count after the loop expects the list it emptied. The
    // earlier passes each replace the list, so one ping reaches one method.
    for (const char* method : {"Text", "View", "Chars", "Copy", "Moved", "ViewAndDrop"}) {
        SCOPED_TRACE(method);
        engine::PersistentCall call;
        // The target is the scene object, not the component; componentType then selects the probe
        // on it.
        call.target = engine::Ref<engine::Object>(f.holder);
        call.componentType = "ArgsProbe";
        call.method = method;
        // onPing carries no parameters, so the text has to come from the call's own stored
        // argument.
        call.mode = engine::PersistentArgument::Static;
        call.argument = Value(std::string(40, 'k')); // long enough to live on the heap
        f.probe->onPing.SetPersistentCalls({call}, TypeOf<engine::SceneEvent<>>());
        // Every pass sends the same forty characters, so text left from the previous method would
        // make a listener that never ran look successful.
        f.probe->last.clear();
        f.probe->onPing.Invoke();
        EXPECT_NE(f.probe->last.find(std::string(40, 'k')), std::string::npos) << f.probe->last;
    }
    EXPECT_EQ(f.probe->onPing.PersistentCallCount(), 0u); // the last listener dropped the list
    EXPECT_EQ(f.w.CountLog(engine::LogType::Error, ""), 0);
}

TEST(ReflectMethodArgs, NestedTypesGetDottedDefaultNames) {
    const Type* engineNested = TypeOf<engine::NestedNameProbe::Mode>();
    // The engine namespace is left out of the full name, while the enclosing struct stays in it,
    // joined by a dot.
    EXPECT_EQ(engineNested->FullName(), "NestedNameProbe.Mode");
    EXPECT_EQ(engineNested->SimpleName(), "Mode");
    EXPECT_EQ(engineNested->Module(), "Engine");
    EXPECT_EQ(Registry::Find("NestedNameProbe.Mode"), engineNested);

    const Type* appNested = TypeOf<ZestLib::NestedNameProbe::Mode>();
    EXPECT_EQ(appNested->FullName(), "ZestLib.NestedNameProbe.Mode");
    EXPECT_EQ(appNested->SimpleName(), "Mode");
    // For a nested type the namespace is everything before the last dot, so it includes the
    // enclosing struct.
    EXPECT_EQ(appNested->Namespace(), "ZestLib.NestedNameProbe");
}

} // namespace
