// The typed copies of bindings and the compiled field paths give exactly what the general Value path gives:
// each case runs both ways on twin objects and compares the objects, the errors and the exceptions.
#include "scripting/bindings/Binding.h"
#include "scripting/bindings/BoolConverters.h"
#include "scripting/bindings/NumberConverters.h"
#include "scripting/bindings/TextConverters.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/BindingParser.h"
#include "scripting/bindpath/FieldPathBind.h"

#include "support/TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

using engine::reflect::Value;
using namespace ZestLib;

namespace fastpath {

// One field for each value type the bindings below copy between. The fast twin and the general
// twin each get their own source and target of this type.
class Model : public engine::Behaviour {
public:
    std::int32_t a = 0;
    std::int64_t big = 0;
    float f = 0;
    double d = 0;
    std::string text;
    bool flag = false;
};

// The same vector can be reached as the field offset and as the property Offset. A path through
// the field can be compiled, one through the property cannot.
struct Leaf {
    engine::Vector3 offset;
    engine::Vector3 Offset() const { return offset; }
    void SetOffset(engine::Vector3 v) { offset = v; }
};

struct Counter {
    int value = 0;
};

// Has a member named counter like Holder, so the path "counter.value" fits both when a boxed
// struct takes the holder's place.
struct CounterBox {
    Counter counter;
};

// Its field is registered here and not on Branch, so "branch.baseValue" has to be found through
// the base type.
class BaseRecord {
public:
    virtual ~BaseRecord() = default;
    int baseValue = 0;
};

class Branch : public BaseRecord {
public:
    Leaf leaf;
    std::string name;
    // Counts the calls of SetWatched. A fast path that wrote into leaf directly would leave the
    // same values but a different count.
    int watchedWrites = 0;
    // Returns a copy, so writing Watched.offset.y has to end in a call of SetWatched to have an
    // effect.
    Leaf Watched() const { return leaf; }
    void SetWatched(Leaf v) {
        leaf = v;
        ++watchedWrites;
    }
};

// The start of the field paths. Its members give three kinds of first step: a shared object with a
// base class, a struct stored in place and a struct behind a pointer.
class Holder : public engine::Behaviour {
public:
    std::shared_ptr<Branch> branch = std::make_shared<Branch>();
    Counter counter;
    std::shared_ptr<Counter> shared = std::make_shared<Counter>();
};

} // namespace fastpath

ZS_REFLECT(fastpath::Model) {
    using M = fastpath::Model;
    type.Base<engine::Behaviour>()
        .Field("a", &M::a)
        .Field("big", &M::big)
        .Field("f", &M::f)
        .Field("d", &M::d)
        .Field("text", &M::text)
        .Field("flag", &M::flag);
}
ZS_REFLECT(fastpath::Leaf) {
    type.Field("offset", &fastpath::Leaf::offset).Property("Offset", &fastpath::Leaf::Offset, &fastpath::Leaf::SetOffset);
}
ZS_REFLECT(fastpath::Counter) { type.Field("value", &fastpath::Counter::value); }
ZS_REFLECT(fastpath::CounterBox) { type.Field("counter", &fastpath::CounterBox::counter); }
ZS_REFLECT(fastpath::BaseRecord) { type.Field("baseValue", &fastpath::BaseRecord::baseValue); }
ZS_REFLECT(fastpath::Branch) {
    type.Base<fastpath::BaseRecord>()
        .Field("leaf", &fastpath::Branch::leaf)
        .Field("name", &fastpath::Branch::name)
        .Property("Watched", &fastpath::Branch::Watched, &fastpath::Branch::SetWatched);
}
ZS_REFLECT(fastpath::Holder) {
    type.Base<engine::Behaviour>()
        .Field("branch", &fastpath::Holder::branch)
        .Field("counter", &fastpath::Holder::counter)
        .Field("shared", &fastpath::Holder::shared);
}

namespace {

using fastpath::Holder;
using fastpath::Model;

// Two NaNs count as the same whatever their bits. Other values must match bit for bit, so 0.0 and
// -0.0 differ although == would call them equal.
bool SameFloat(double x, double y) { return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0; }

void ExpectSameModel(const Model& fast, const Model& general, const std::string& name) {
    EXPECT_EQ(fast.a, general.a) << name;
    EXPECT_EQ(fast.big, general.big) << name;
    // Widening a float to double loses nothing, so one helper serves both widths.
    EXPECT_TRUE(SameFloat(fast.f, general.f)) << name << ": " << fast.f << " vs " << general.f;
    EXPECT_TRUE(SameFloat(fast.d, general.d)) << name << ": " << fast.d << " vs " << general.d;
    EXPECT_EQ(fast.text, general.text) << name;
    EXPECT_EQ(fast.flag, general.flag) << name;
}

/// What a call threw: its type and text, or "" when it returned.
std::string Thrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        // The type is part of the text, so two different exceptions with the same message do not
        // pass as equal. These names depend on the compiler and are only compared within one run.
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return {};
}

enum class Converter { None, Multiplier, Truey, Appender };

// A case has no expected value: the twin on the general path supplies it. Adding a case needs only
// the two member names, the converter and a source value.
struct BindingCase {
    const char* name;
    const char* from;
    const char* to;
    Converter converter;
    std::function<void(Model&)> setSource;
    BindingDirection direction = BindingDirection::SourceToTarget;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Several values sit on a limit. 16777217 is 2^24 + 1, which a float cannot hold, so it becomes
// 16777216. 2.5 lies halfway and goes to the even 2. 1LL << 40 needs more than 32 bits.
const BindingCase kBindingCases[] = {
    {"int to int", "a", "a", Converter::None, [](Model& m) { m.a = -12; }},
    {"text to text", "text", "text", Converter::None, [](Model& m) { m.text = "a longer text than fits in place"; }},
    {"int to text", "a", "text", Converter::None, [](Model& m) { m.a = std::numeric_limits<std::int32_t>::min(); }},
    {"int64 to text", "big", "text", Converter::None, [](Model& m) { m.big = 1LL << 40; }},
    {"float to text", "f", "text", Converter::None, [](Model& m) { m.f = 0.1f; }},
    {"NaN to text", "f", "text", Converter::None, [](Model& m) { m.f = kNaN; }},
    {"double to text", "d", "text", Converter::None, [](Model& m) { m.d = 1e300; }},
    {"bool to text", "flag", "text", Converter::None, [](Model& m) { m.flag = true; }},
    {"int to bool", "a", "flag", Converter::None, [](Model& m) { m.a = 3; }},
    {"int to int64", "a", "big", Converter::None, [](Model& m) { m.a = -7; }},
    {"int to float, rounded", "a", "f", Converter::None, [](Model& m) { m.a = 16777217; }},
    {"int to double", "a", "d", Converter::None, [](Model& m) { m.a = 123456789; }},
    {"float to double", "f", "d", Converter::None, [](Model& m) { m.f = 0.3f; }},
    {"float to int rounds half to even", "f", "a", Converter::None, [](Model& m) { m.f = 2.5f; }},
    {"text to int", "text", "a", Converter::None, [](Model& m) { m.text = " 42 "; }},
    {"text to int fails", "text", "a", Converter::None, [](Model& m) { m.text = "forty"; }},
    {"float out of int range fails", "f", "a", Converter::None, [](Model& m) { m.f = 1e30f; }},
    {"NaN to int fails", "f", "a", Converter::None, [](Model& m) { m.f = kNaN; }},
    {"double to float out of range fails", "d", "f", Converter::None, [](Model& m) { m.d = 1e300; }},
    {"multiplied float", "f", "f", Converter::Multiplier, [](Model& m) { m.f = 1.25f; }},
    {"multiplied NaN", "f", "f", Converter::Multiplier, [](Model& m) { m.f = kNaN; }},
    {"multiplied float to text", "f", "text", Converter::Multiplier, [](Model& m) { m.f = 3.0f; }},
    {"multiplied int", "a", "a", Converter::Multiplier, [](Model& m) { m.a = 5; }},
    {"multiplied both ways", "f", "f", Converter::Multiplier, [](Model& m) { m.f = 2.0f; }, BindingDirection::Both},
    {"truthy int", "a", "flag", Converter::Truey, [](Model& m) { m.a = 0; }},
    {"truthy nonzero int", "a", "flag", Converter::Truey, [](Model& m) { m.a = -1; }},
    {"truthy NaN", "f", "flag", Converter::Truey, [](Model& m) { m.f = kNaN; }},
    {"truthy empty text", "text", "flag", Converter::Truey, [](Model& m) { m.text.clear(); }},
    {"truthy text", "text", "flag", Converter::Truey, [](Model& m) { m.text = "x"; }},
    {"truthy bool", "flag", "flag", Converter::Truey, [](Model& m) { m.flag = true; }},
    {"truthy int to text", "a", "text", Converter::Truey, [](Model& m) { m.a = 2; }},
    {"truthy double", "d", "flag", Converter::Truey, [](Model& m) { m.d = 0.5; }},
    {"appended int", "a", "text", Converter::Appender, [](Model& m) { m.a = 12; }},
    {"appended float", "f", "text", Converter::Appender, [](Model& m) { m.f = 0.25f; }},
    {"appended text", "text", "text", Converter::Appender, [](Model& m) { m.text = "mid"; }},
    {"appended bool", "flag", "text", Converter::Appender, [](Model& m) { m.flag = true; }},
    {"appended int to int", "a", "a", Converter::Appender, [](Model& m) { m.a = 4; }},
    {"copied back", "a", "text", Converter::None, [](Model& m) { m.a = 9; }, BindingDirection::TargetToSource},
};

// The converter goes on the object that later gets the binding and is not passed to it in any
// other way. Without a converter the result is null, which ConverterResult accepts.
IBindingConverter* AddConverter(engine::SceneObject* holder, Converter converter) {
    switch (converter) {
    case Converter::None: break;
    case Converter::Multiplier: {
        auto* m = holder->AddComponent<ConvertMultiplier>();
        // With this factor the float case gives 1.25 * 2.5 = 3.125, which a float holds exactly.
        // The int case gives 12.5, so its rounding is compared too.
        m->factor = 2.5f;
        return m;
    }
    case Converter::Truey: return holder->AddComponent<ConvertIsTruey>();
    case Converter::Appender: {
        auto* a = holder->AddComponent<ConvertStringAppender>();
        // With these two texts a source of 12 becomes "Score: 12 points in all, more than fits in
        // place".
        a->prefix = "Score: ";
        a->suffix = " points in all, more than fits in place";
        return a;
    }
    }
    return nullptr;
}

/// What a converter kept of its last value.
std::string ConverterResult(IBindingConverter* converter) {
    // A dynamic_cast of null gives null, so a missing converter ends at the empty text, as does a
    // multiplier, which is not looked at here.
    if (auto* a = dynamic_cast<ConvertStringAppender*>(converter)) return a->result;
    if (auto* t = dynamic_cast<ConvertIsTruey*>(converter)) return t->result ? "true" : "false";
    return {};
}

/// Refreshes the fast twin and the general one (logBindings) once each: they throw and log errors alike.
void ExpectSameRefresh(testing_support::TestWorld& world, Binding* fast, Binding* general, const std::string& label) {
    std::string thrown[2];
    int errors[2];
    for (int i = 0; i < 2; ++i) {
        // Both twins log into the same world, so the errors of one refresh are the difference
        // between the counts before and after it.
        const int before = world.CountLog(engine::LogType::Error);
        // An exception is kept as text, so a failing refresh does not end the test and the other
        // twin still runs.
        thrown[i] = Thrown([&] { (i == 0 ? fast : general)->Refresh(); });
        errors[i] = world.CountLog(engine::LogType::Error) - before;
    }
    EXPECT_EQ(thrown[0], thrown[1]) << label;
    EXPECT_EQ(errors[0], errors[1]) << label;
}

// One twin: a binding with a source and a target of its own, so neither twin sees what the other
// wrote.
struct Side {
    Model* source;
    Model* target;
    Binding* binding;
    IBindingConverter* converter = nullptr;
};

TEST(BindingFastPathTest, TypedCopiesGiveWhatTheGeneralPathGives) {
    testing_support::TestWorld world;
    for (const BindingCase& c : kBindingCases) {
        // logBindings takes the general path; the log line it adds is no error.
        Side sides[2];
        for (int general = 0; general < 2; ++general) {
            Side& s = sides[general];
            s.source = world.Create("source")->AddComponent<Model>();
            s.target = world.Create("target")->AddComponent<Model>();
            // Values that are not the defaults show whether a failed conversion left the target
            // alone or cleared it.
            s.target->text = "before";
            s.target->a = 77;
            engine::SceneObject* holder = world.Create("binding");
            s.converter = AddConverter(holder, c.converter);
            s.binding = holder->AddComponent<Binding>();
            s.binding->source = s.source;
            s.binding->target = s.target;
            s.binding->sourceMemberName = c.from;
            s.binding->targetMemberName = c.to;
            s.binding->direction = c.direction;
            // The one setting in which the twins differ. The second twin is the reference.
            s.binding->logBindings = general == 1;
            // Set last and only on the source. In "copied back" the value that travels is
            // therefore the target's "before", which goes into the source's int.
            c.setSource(*s.source);
        }
        for (int round = 0; round < 2; ++round) // the second refresh runs the kept plan
            ExpectSameRefresh(world, sides[0].binding, sides[1].binding, c.name);
        ExpectSameModel(*sides[0].target, *sides[1].target, c.name);
        // The source is compared as well, because the directions Both and TargetToSource may write
        // to it.
        ExpectSameModel(*sides[0].source, *sides[1].source, c.name);
        EXPECT_EQ(ConverterResult(sides[0].converter), ConverterResult(sides[1].converter)) << c.name;
    }
}

// ---- field paths

struct PathCase {
    const char* path;
    // True when the path is expected to become a FieldPathBind. That takes at least two steps,
    // fields only and a plain field at the end. Other paths must still work, through the general
    // binds.
    bool compiled;
};

const PathCase kPathCases[] = {
    {"branch.leaf.offset.x", true},   // a shared object, two structs, a float
    {"branch.leaf.offset", true},     // a plain struct last
    {"branch.name", true},            // text
    {"branch.baseValue", true},       // declared on the shared object's base class
    {"counter.value", true},          // a struct field of the component itself
    {"shared.value", true},           // a struct shared through its pointer
    {"branch.leaf.Offset.x", false},  // a property on the way
    {"branch", false},                // one step: the field bind itself
    {"branch.leaf", false},           // a struct that is no plain field last
};

/// Every path read the general way, as text.
std::string State(const Value& instance) {
    // All the paths are read, not just the one written, so a write that landed in a neighbouring
    // field shows up as a difference.
    std::string s;
    for (const PathCase& p : kPathCases) {
        // Passing the parsed expression gives the general bind. The overload taking the path as
        // text is the one that may return a compiled one.
        const BindPtr bind = Binder::GetBind(instance.GetType(), *BindingParser(p.path).ParseExpression(), nullptr);
        s += std::string(p.path) + "=" + bind->GetValue(instance).ToString() + ";";
    }
    return s;
}

TEST(BindingFastPathTest, CompiledFieldPathsReadAndWriteAsTheGeneralBinds) {
    testing_support::TestWorld world;
    const engine::reflect::Type* type = engine::reflect::TypeOf<Holder>();
    // Besides values that fit, there are ones that need converting ("7" for a number), one that
    // does not fit a number (the vector), an empty value and a text that cannot be converted. Nine
    // paths, six values and two states make 108 pairs of holders.
    const Value writes[] = {Value(2.5f), Value(std::int32_t{3}), Value(std::string("7")), Value(engine::Vector3(1, 2, 3)), Value(),
                            Value(std::string("not a number"))};
    for (const PathCase& p : kPathCases) {
        // The two overloads make the twins: the path as text may be compiled, while the parsed
        // expression below stays general.
        const BindPtr fast = Binder::GetBind(type, p.path, nullptr);
        const BindPtr general = Binder::GetBind(type, *BindingParser(p.path).ParseExpression(), nullptr);
        ASSERT_TRUE(fast && general) << p.path;
        // Checks that the fast side really is the compiled bind. Without this the comparison could
        // pass with two general binds.
        EXPECT_EQ(dynamic_cast<const FieldPathBind*>(fast.get()) != nullptr, p.compiled) << p.path;
        EXPECT_EQ(fast->TypeOfGetter({}), general->TypeOfGetter({})) << p.path;
        EXPECT_EQ(fast->TypeOfSetter({}), general->TypeOfSetter({})) << p.path;
        // The typed form bindings copy through exists exactly for the compiled paths.
        const FieldAddress at = FieldAddress::Of(fast.get());
        EXPECT_EQ(static_cast<bool>(at), p.compiled) << p.path;

        for (bool emptyBranch : {false, true})
            for (const Value& write : writes) {
                // New holders for each write, so no case starts from what an earlier one left
                // behind.
                Holder* holders[2];
                Value instances[2];
                for (int i = 0; i < 2; ++i) {
                    holders[i] = world.Create("holder")->AddComponent<Holder>();
                    Holder& h = *holders[i];
                    // Set outside the branches below because counter is stored in the holder
                    // itself and exists in both states.
                    h.counter.value = 9;
                    if (emptyBranch) {
                        // Both pointers are emptied, so the paths through branch and those through
                        // shared meet a missing object.
                        h.branch.reset();
                        h.shared.reset();
                    } else {
                        h.branch->leaf.offset = {4, 5, 6};
                        h.branch->name = "n";
                        h.branch->baseValue = 8;
                        h.shared->value = 10;
                    }
                    instances[i] = Value::FromObject(holders[i]);
                }
                const std::string label = std::string(p.path) + " <- " + write.ToString() + (emptyBranch ? " (empty branch)" : "");
                // Read in place, it is the general read; an empty pointer on the way leaves no field.
                if (at) {
                    const void* leaf = at.Find(instances[0]);
                    // load turns the field's memory into a value. Without a field the text is
                    // empty, which must equal the text of the general read.
                    EXPECT_EQ(leaf ? at.Field()->load(leaf).ToString() : std::string(),
                              general->GetValue(instances[0]).ToString()) << label;
                    // Of the compiled paths only counter.value crosses no pointer, so it alone
                    // still finds its field when the pointers are empty.
                    EXPECT_EQ(leaf == nullptr, emptyBranch && std::string_view(p.path) != "counter.value") << label;
                }
                Value read[2];
                std::string readThrown[2], setThrown[2];
                for (int i = 0; i < 2; ++i) {
                    const BindPtr& bind = i == 0 ? fast : general;
                    // The read comes before the write, so it sees the values set up above. An
                    // exception from it is kept and does not stop the write.
                    readThrown[i] = Thrown([&] { read[i] = bind->GetValue(instances[i]); });
                    setThrown[i] = Thrown([&] { bind->SetValue(instances[i], write); });
                }
                // A shared object read is each twin's own: kind and text stand for it.
                EXPECT_EQ(read[0].Kind(), read[1].Kind()) << label;
                EXPECT_EQ(read[0].ToString(), read[1].ToString()) << label;
                EXPECT_EQ(readThrown[0], readThrown[1]) << label;
                EXPECT_EQ(setThrown[0], setThrown[1]) << label;
                EXPECT_EQ(State(instances[0]), State(instances[1])) << label;
            }

        // No instance, and an instance of another type.
        Value none;
        // Reading without an instance gives none. For writing, only the same outcome as on the
        // general path is asked for.
        EXPECT_TRUE(fast->GetValue(none).IsNone()) << p.path;
        EXPECT_EQ(Thrown([&] { fast->SetValue(none, Value(1.0f)); }), Thrown([&] { general->SetValue(none, Value(1.0f)); })) << p.path;
        // A Model has none of the first steps of these paths. Field positions worked out for a
        // Holder must not be applied to its memory.
        Value other = Value::FromObject(world.Create("other")->AddComponent<Model>());
        if (at) {
            EXPECT_EQ(at.Find(none), nullptr) << p.path;
            EXPECT_EQ(at.Find(other), nullptr) << p.path;
        }
        // Whatever the general bind does with a foreign type, the fast one must do as well, down
        // to the type and text of an exception.
        EXPECT_EQ(Thrown([&] { fast->GetValue(other); }), Thrown([&] { general->GetValue(other); })) << p.path;
        EXPECT_EQ(Thrown([&] { fast->SetValue(other, Value(1.0f)); }), Thrown([&] { general->SetValue(other, Value(1.0f)); })) << p.path;
    }
}

// Checks fixed results instead of twins: a copy that converts, a copy between fields of one type,
// and a pointer emptied between two refreshes.
TEST(BindingFastPathTest, BindingsOverCompiledPathsCopyInPlace) {
    testing_support::TestWorld world;
    auto* from = world.Create("from")->AddComponent<Holder>();
    auto* to = world.Create("to")->AddComponent<Holder>();
    from->branch->leaf.offset.x = 1.5f;
    auto* b = world.Create("binding")->AddComponent<Binding>();
    b->source = from;
    b->target = to;
    b->sourceMemberName = "branch.leaf.offset.x";
    b->targetMemberName = "counter.value"; // float to int: the general conversion, half to even
    b->Refresh();
    // 1.5 lies halfway between 1 and 2, and the even one is 2.
    EXPECT_EQ(to->counter.value, 2);
    auto* y = world.Create("y")->AddComponent<Binding>();
    y->source = from;
    y->target = to;
    y->sourceMemberName = "branch.leaf.offset.x";
    y->targetMemberName = "branch.leaf.offset.y";
    y->Refresh();
    EXPECT_EQ(to->branch->leaf.offset.y, 1.5f);
    // Both paths start at the same kind of object and differ only in the last step. A target path
    // followed from the source would have changed this field.
    EXPECT_EQ(from->branch->leaf.offset.y, 0.0f);
    // The old branch is freed here, after y has already refreshed once. An address kept from that
    // refresh would point into freed memory, so the pointer has to be followed anew each time.
    to->branch = nullptr; // through an empty pointer nothing is written, and nothing fails
    y->Refresh();
    EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

// ---- bindings over field paths

/// What happens to both twins between two refreshes.
enum class Change {
    None,
    EmptySourceLink,  // the source path's shared object goes
    EmptyTargetLink,
    // The new object has default values and lies elsewhere, so a write through an address kept
    // from before would miss it.
    NewTargetLink,    // the target's shared object is replaced (the old one freed)
    DestroySource,
    OtherTargetType,  // the target becomes an object the path does not fit
    StructSource,     // a boxed struct in place of the source object
};

// Names the two ends of a binding and what happens to them halfway. Each flag picks the Holder or
// the Model of its side, and the path must fit the type picked.
struct PathBindingCase {
    const char* name;
    bool fromHolder; // else from the Model
    const char* from;
    bool toHolder;
    const char* to;
    Change change = Change::None;
    Converter converter = Converter::None;
    BindingDirection direction = BindingDirection::SourceToTarget;
};

// The start values set in the test decide the outcome. offset.x is 2.5, so an int gets 2 and the
// multiplied path gives 6.25. offset.z is 1e30, which no int can hold, and "forty" is no number.
const PathBindingCase kPathBindingCases[] = {
    {"path to float", true, "branch.leaf.offset.x", false, "f"},
    {"path to int, rounded", true, "branch.leaf.offset.x", false, "a"},
    {"path to int out of range fails", true, "branch.leaf.offset.z", false, "a"},
    {"int to a base class field on a path", false, "a", true, "branch.baseValue"},
    {"text to a path", false, "text", true, "branch.name"},
    {"int to text on a path", false, "a", true, "branch.name"},
    {"text to int on a path fails", false, "text", true, "counter.value"},
    {"vector path to vector path", true, "branch.leaf.offset", true, "branch.leaf.offset"},
    {"shared struct to struct", true, "shared.value", true, "counter.value"},
    {"multiplied path", true, "branch.leaf.offset.x", false, "f", Change::None, Converter::Multiplier},
    {"appended path", true, "counter.value", false, "text", Change::None, Converter::Appender},
    {"truthy path", true, "branch.name", false, "flag", Change::None, Converter::Truey},
    {"through a notifying property", false, "f", true, "branch.Watched.offset.y"},
    {"notifying property to a path", true, "branch.Watched.offset.x", true, "branch.leaf.offset.z"},
    {"copied back into a path", true, "branch.leaf.offset.x", false, "f", Change::None, Converter::None,
     BindingDirection::TargetToSource},
    {"both ways over paths", true, "branch.leaf.offset.x", true, "counter.value", Change::None, Converter::None,
     BindingDirection::Both},
    {"source link emptied", true, "branch.leaf.offset.x", false, "f", Change::EmptySourceLink},
    {"source link emptied, to text", true, "branch.leaf.offset.x", false, "text", Change::EmptySourceLink},
    {"target link emptied", false, "f", true, "branch.leaf.offset.y", Change::EmptyTargetLink},
    {"target link emptied, failing text", false, "text", true, "shared.value", Change::EmptyTargetLink},
    {"target link replaced", false, "f", true, "branch.leaf.offset.y", Change::NewTargetLink},
    {"source destroyed", true, "branch.leaf.offset.x", false, "f", Change::DestroySource},
    {"target of another type", false, "a", true, "counter.value", Change::OtherTargetType},
    {"boxed struct source", true, "counter.value", false, "a", Change::StructSource},
};

/// Both twins' objects, written out field by field.
std::string Dump(const Holder& h) {
    // Empty pointers are left out of the text, so a missing object reads differently from one with
    // default values.
    std::string s = "counter=" + std::to_string(h.counter.value);
    if (h.shared) s += " shared=" + std::to_string(h.shared->value);
    if (const fastpath::Branch* b = h.branch.get()) {
        const engine::Vector3& o = b->leaf.offset;
        // The count of watched writes is part of the text, so the twins must call the property's
        // setter equally often and not just end with the same offsets.
        s += " offset=" + std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.z) + " name=" + b->name +
             " base=" + std::to_string(b->baseValue) + " watched=" + std::to_string(b->watchedWrites);
    }
    return s;
}

std::string Dump(const Model& m) {
    // Holds the four fields the path cases use. A case that writes to big or d needs them added
    // here, or its result would go unseen.
    return "a=" + std::to_string(m.a) + " f=" + std::to_string(m.f) + " text=" + m.text + " flag=" + std::to_string(m.flag);
}

// One twin with both component types on both sides, whichever the case uses. A write into an
// object that should not be touched therefore shows up too.
struct PathTwin {
    Holder* holders[2]; // [0] the source side, [1] the target side
    Model* models[2];
    Binding* binding;
    IBindingConverter* converter;
    std::string Text() const {
        std::string s;
        // A destroyed side has null pointers and is written as "gone", so the comparison still
        // works after the source is destroyed.
        for (int i = 0; i < 2; ++i) s += (holders[i] ? Dump(*holders[i]) : "gone") + " | " + (models[i] ? Dump(*models[i]) : "gone") + " | ";
        return s + ConverterResult(converter);
    }
};

// Runs once for each twin, so both meet the same change between the same two refreshes. Only this
// twin's objects are changed.
void Apply(Change change, PathTwin& t, testing_support::TestWorld& world) {
    switch (change) {
    case Change::None: break;
    case Change::EmptySourceLink: t.holders[0]->branch.reset(); break;
    case Change::EmptyTargetLink:
        // Both pointers go, as one case of this change writes through branch and the other through
        // shared.
        t.holders[1]->branch.reset();
        t.holders[1]->shared.reset();
        break;
    // The holder has the only pointer the test keeps to the old branch, so replacing it here lets
    // that object go.
    case Change::NewTargetLink: t.holders[1]->branch = std::make_shared<fastpath::Branch>(); break;
    case Change::DestroySource:
        world->Destroy(t.holders[0]->Owner()); // the model with it, as its child
        world.Step();
        // Text would otherwise follow pointers to destroyed components. Cleared, they read as
        // "gone".
        t.holders[0] = nullptr;
        t.models[0] = nullptr;
        break;
    // The path "counter.value" stays as it is, but a Model has no counter. The plan kept from the
    // first two refreshes no longer fits the new target.
    case Change::OtherTargetType: t.binding->target = t.models[1]; break;
    case Change::StructSource: {
        fastpath::CounterBox box;
        // The holder's own counter is 12, so the target shows which of the two sources was read.
        box.counter.value = 99;
        // The source object stays set. The binding has to prefer this value and follow the same
        // path in a struct of another type.
        t.binding->overrideSource = engine::reflect::ToValue(box);
        break;
    }
    }
}

TEST(BindingFastPathTest, BindingsOverFieldPathsGiveWhatTheGeneralPathGives) {
    testing_support::TestWorld world;
    for (const PathBindingCase& c : kPathBindingCases) {
        PathTwin twins[2];
        for (int general = 0; general < 2; ++general) {
            PathTwin& t = twins[general];
            engine::SceneObject* sourceObject = world.Create("source");
            engine::SceneObject* targetObject = world.Create("target");
            for (int side = 0; side < 2; ++side) {
                engine::SceneObject* o = side == 0 ? sourceObject : targetObject;
                t.holders[side] = o->AddComponent<Holder>();
                // The model is a child of the side's object, so destroying that object takes both
                // components along.
                t.models[side] = world.Create("model", o)->AddComponent<Model>();
            }
            Holder& from = *t.holders[0];
            // The three numbers serve different cases: 2.5 for rounding, -1.25 as a plain value
            // and 1e30 for an int overflow.
            from.branch->leaf.offset = {2.5f, -1.25f, 1e30f};
            from.branch->name = "seven";
            from.counter.value = 12;
            from.shared->value = -4;
            t.models[0]->a = 41;
            t.models[0]->f = 0.75f;
            t.models[0]->text = "forty";
            t.holders[1]->counter.value = 5;
            t.models[1]->text = "before";
            engine::SceneObject* holder = world.Create("binding");
            t.converter = AddConverter(holder, c.converter);
            t.binding = holder->AddComponent<Binding>();
            // Holder* and Model* have no common type for the conditional, so one side is cast to
            // their base.
            t.binding->source = c.fromHolder ? static_cast<engine::Object*>(t.holders[0]) : t.models[0];
            t.binding->target = c.toHolder ? static_cast<engine::Object*>(t.holders[1]) : t.models[1];
            t.binding->sourceMemberName = c.from;
            t.binding->targetMemberName = c.to;
            t.binding->direction = c.direction;
            t.binding->logBindings = general == 1;
        }
        // Twice before the change (the second runs the kept plan), then twice after it.
        for (int round = 0; round < 4; ++round) {
            // Round 2 is the third refresh. By then both twins have run twice, so the change meets
            // a plan that is already in use.
            if (round == 2)
                for (PathTwin& t : twins) Apply(c.change, t, world);
            // The label counts from 1, so "refresh 3" is the first one after the change.
            const std::string label = std::string(c.name) + ", refresh " + std::to_string(round + 1);
            ExpectSameRefresh(world, twins[0].binding, twins[1].binding, label);
            // Compared after each refresh and not just at the end, so a difference is reported
            // where it first appears, even if a later refresh would hide it.
            EXPECT_EQ(twins[0].Text(), twins[1].Text()) << label;
        }
    }
}

} // namespace
