/*
 * Keeps one process-wide table of reflected types and answers lookups by name, C++ type id,
 * element type and extension target. A C++ type enters in two steps: Slot creates its Type on
 * first request, and Publish, called once the names are set, makes it findable by name. Built-in
 * types are set up before Slot hands out its first other type. List, dictionary and event types
 * are made on demand and are not published here. State owns every Type, so a pointer keeps its
 * identity and can be compared directly.
 */
#include "engine/reflect/Registry.h"

#include "engine/reflect/TypeOf.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace engine::reflect {

struct TypeAccess {
    // The cast is well defined because each Type in State is created non-const; const only marks
    // the pointers handed out.
    static Type& Mut(const Type* t) { return const_cast<Type&>(*t); }
    // Splits at the last dot: "A.B.C" gives simple name "C" and namespace "A.B"; without a dot the
    // namespace is empty. The module is left alone, so a Name() override in a registration block
    // keeps the module derived from the C++ name.
    static void SetNames(Type& t, std::string fullName) {
        t.fullName_ = std::move(fullName);
        const auto dot = t.fullName_.rfind('.');
        t.simpleName_ = dot == std::string::npos ? t.fullName_ : t.fullName_.substr(dot + 1);
        t.namespace_ = dot == std::string::npos ? std::string() : t.fullName_.substr(0, dot);
    }
    static void Setup(Type& t, Kind kind, std::string name, std::function<Value()> factory) {
        t.kind_ = kind;
        SetNames(t, std::move(name));
        t.module_ = std::string(kEngineModule);
        t.registered_ = true;
        t.factory_ = std::move(factory);
    }
    // Sets no name, and Publish ignores nameless types, so containers are reached through their
    // element types rather than by text.
    static void Container(Type& t, Kind kind, const Type* element, const Type* key, const Type* value) {
        t.kind_ = kind;
        t.element_ = element;
        t.key_ = key;
        t.valueType_ = value;
        t.module_ = std::string(kEngineModule);
        t.registered_ = true;
    }
    static void SetModule(Type& t, std::string module) { t.module_ = std::move(module); }
    static void SetBox(Type& t, Value (*box)(const void*)) { t.boxArgument_ = box; }
};

namespace {

struct State {
    // Holding each Type by pointer keeps its address fixed when the map rehashes.
    std::unordered_map<std::type_index, std::unique_ptr<Type>> byId;
    std::vector<const Type*> published;
    std::unordered_map<std::string, std::vector<const Type*>> byFullName;
    std::map<const Type*, std::unique_ptr<Type>> lists, events;
    std::map<std::pair<const Type*, const Type*>, std::unique_ptr<Type>> dictionaries;
    std::unique_ptr<Type> noArgumentEvent;
    // A deque, because push_back leaves existing elements in place: sortedExtensions and callers
    // hold pointers to them.
    std::deque<ExtensionOp> extensions;
    bool extensionsSorted = true;
    std::vector<const ExtensionOp*> sortedExtensions;
};

State& S() {
    // Built on first use, since registrars in other translation units run during static
    // initialisation in no fixed order.
    static State state;
    return state;
}

int ModuleRank(const Type* t) {
    if (t->Module() == kFrameworkModule) return 0;
    if (t->Module() == kEngineModule) return 1;
    return 2;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// With a module, only a type from that module matches. Without one, the lowest ModuleRank wins,
// and the strict comparison leaves ties to the type published first.
const Type* ByFullName(std::string_view name, std::string_view module) {
    auto& s = S();
    auto it = s.byFullName.find(std::string(name));
    if (it == s.byFullName.end()) return nullptr;
    const Type* best = nullptr;
    for (const Type* t : it->second) {
        if (!module.empty()) {
            if (t->Module() == module) return t;
            continue;
        }
        if (!best || ModuleRank(t) < ModuleRank(best)) best = t;
    }
    return best;
}

template <class T>
const Type* Native(Kind kind, const char* name, T zero) {
    const Type* t = TypeOf<T>();
    TypeAccess::Setup(TypeAccess::Mut(t), kind, name, [zero] { return Value(zero); });
    Registry::Publish(&TypeAccess::Mut(t));
    return t;
}

// Must not call Find, FindBySimpleName or Types: they call Builtins, which would re-enter the
// initialisation of its static while this function is still running.
BuiltinTypes MakeBuiltins() {
    BuiltinTypes b{};
    auto& s = S();
    // Fills byId directly under the type's id, so a later Slot call for void or Value finds this
    // entry and skips its init.
    auto make = [&](std::type_index id) {
        auto& slot = s.byId[id];
        if (!slot) slot = std::make_unique<Type>();
        return slot.get();
    };
    Type* v = make(typeid(void));
    TypeAccess::Setup(*v, Kind::Void, "void", nullptr);
    Registry::Publish(v);
    b.voidType = v;
    Type* o = make(typeid(Value));
    TypeAccess::Setup(*o, Kind::Object, "object", nullptr);
    Registry::Publish(o);
    b.object = o;
    b.boolean = Native<bool>(Kind::Basic, "bool", false);
    b.character = TypeOf<char32_t>();
    TypeAccess::Setup(TypeAccess::Mut(b.character), Kind::Basic, "char", [] { return Value::Char(0); });
    Registry::Publish(&TypeAccess::Mut(b.character));
    b.int32 = Native<std::int32_t>(Kind::Basic, "int", 0);
    b.int64 = Native<std::int64_t>(Kind::Basic, "long", std::int64_t{0});
    b.single = Native<float>(Kind::Basic, "float", 0.0f);
    b.dbl = Native<double>(Kind::Basic, "double", 0.0);
    b.string = Native<std::string>(Kind::Basic, "string", std::string());
    b.json = Native<Json>(Kind::Json, "Json", Json());
    b.color = Native<Color>(Kind::Struct, "Color", Color());
    b.vector2 = Native<Vector2>(Kind::Struct, "Vector2", Vector2());
    b.vector3 = Native<Vector3>(Kind::Struct, "Vector3", Vector3());
    b.vector4 = Native<Vector4>(Kind::Struct, "Vector4", Vector4());
    b.guid = Native<Guid>(Kind::Struct, "Guid", Guid());
    return b;
}

// Above zero while Builtins runs; Slot then skips its own call to Builtins, which would otherwise
// recurse into the unfinished static.
int building = 0;

} // namespace

const BuiltinTypes& Registry::Builtins() {
    ++building;
    static const BuiltinTypes b = MakeBuiltins();
    --building;
    return b;
}

Type* Registry::Slot(std::type_index id, void (*init)(Type&)) {
    if (building == 0) Builtins();
    auto& slot = S().byId[id];
    if (!slot) {
        // Stored before init runs, so a nested request for the same id gets this Type instead of a
        // second one. The reference survives insertions made by init, as unordered_map does not
        // move its elements.
        slot = std::make_unique<Type>();
        init(*slot);
    }
    return slot.get();
}

// Files the type under the name it has now; a later rename would not update the key. Registrar
// therefore publishes after the registration body has run. Null, nameless and already published
// types are ignored.
void Registry::Publish(Type* type) {
    if (!type || type->fullName_.empty()) return;
    auto& s = S();
    for (const Type* t : s.published)
        if (t == type) return;
    s.published.push_back(type);
    s.byFullName[type->fullName_].push_back(type);
}

// Accepts "Name" or "Name, Module", trying the name as written and then prefixed with the
// framework module. "Counter, Game" looks for "Counter" in module "Game", then for the prefixed
// name, still in "Game". An empty module, as in "Counter,", searches all modules.
const Type* Registry::Find(std::string_view name) {
    Builtins();
    name = Trim(name);
    if (name.empty()) return nullptr;
    const auto comma = name.find(',');
    if (comma != std::string_view::npos) {
        const auto module = Trim(name.substr(comma + 1));
        const auto type = Trim(name.substr(0, comma));
        if (auto* t = ByFullName(type, module)) return t;
        return ByFullName(std::string(kFrameworkModule) + "." + std::string(type), module);
    }
    if (auto* t = ByFullName(name, {})) return t;
    return ByFullName(std::string(kFrameworkModule) + "." + std::string(name), {});
}

const Type* Registry::FindBySimpleName(std::string_view name) {
    Builtins();
    const Type* best = nullptr;
    for (const Type* t : S().published)
        if (t->SimpleName() == name && (!best || ModuleRank(t) < ModuleRank(best))) best = t;
    return best;
}

// Never creates an entry. A type that has a slot but no registration yet counts as unknown and
// gives null.
const Type* Registry::ForTypeId(std::type_index id) {
    auto& s = S();
    auto it = s.byId.find(id);
    return it == s.byId.end() || !it->second->IsRegistered() ? nullptr : it->second.get();
}

// Looks up the exact class only: an unregistered class gives null, not its nearest registered
// base.
const Type* Registry::RuntimeType(const Object* object) {
    return object ? ForTypeId(typeid(*object)) : nullptr;
}

std::vector<const Type*> Registry::Types() {
    Builtins();
    std::vector<const Type*> out = S().published;
    // The stable sort keeps publishing order within each rank.
    std::stable_sort(out.begin(), out.end(), [](const Type* a, const Type* b) { return ModuleRank(a) < ModuleRank(b); });
    return out;
}

const Type* Registry::ListOf(const Type* element) {
    auto& slot = S().lists[element];
    if (!slot) {
        slot = std::make_unique<Type>();
        TypeAccess::Container(*slot, Kind::List, element, nullptr, nullptr);
    }
    return slot.get();
}

const Type* Registry::DictionaryOf(const Type* key, const Type* value) {
    auto& slot = S().dictionaries[{key, value}];
    if (!slot) {
        slot = std::make_unique<Type>();
        TypeAccess::Container(*slot, Kind::Dictionary, nullptr, key, value);
    }
    return slot.get();
}

const Type* Registry::EventOf(const Type* argument, Value (*box)(const void*)) {
    auto& s = S();
    auto& slot = argument ? s.events[argument] : s.noArgumentEvent;
    if (!slot) {
        slot = std::make_unique<Type>();
        TypeAccess::Container(*slot, Kind::Event, argument, nullptr, nullptr);
    }
    // Applied to existing entries too, so an event type first requested without a box function
    // gains one later; a null box leaves the current one in place.
    if (box) TypeAccess::SetBox(*slot, box);
    return slot.get();
}

void Registry::AddExtension(ExtensionOp op) {
    auto& s = S();
    s.extensions.push_back(std::move(op));
    // Sorting waits for the next query, because the declaring type may still be renamed further
    // down its registration block.
    s.extensionsSorted = false;
}

std::vector<const ExtensionOp*> Registry::ExtensionsFor(const Type* t) {
    auto& s = S();
    if (!s.extensionsSorted) {
        s.sortedExtensions.clear();
        for (auto& e : s.extensions) s.sortedExtensions.push_back(&e);
        // Ordering by declaring type name makes the result independent of static initialisation
        // order between differently named types; operations of one type keep their registration
        // order.
        std::stable_sort(s.sortedExtensions.begin(), s.sortedExtensions.end(),
                         [](const ExtensionOp* a, const ExtensionOp* b) { return a->declaringType->FullName() < b->declaringType->FullName(); });
        s.extensionsSorted = true;
    }
    std::vector<const ExtensionOp*> out;
    for (const ExtensionOp* e : s.sortedExtensions)
        if (e->FirstParameter() && e->FirstParameter()->IsAssignableFrom(t)) out.push_back(e);
    return out;
}

// Takes the first name match in ExtensionsFor order; argument lists are not compared, so overloads
// beyond the first are not returned.
const ExtensionOp* Registry::FindExtension(const Type* t, std::string_view name) {
    for (const ExtensionOp* e : ExtensionsFor(t))
        if (e->name == name) return e;
    return nullptr;
}

namespace detail {

void SetNames(Type& t, std::string fullName) { TypeAccess::SetNames(t, std::move(fullName)); }
void SetModule(Type& t, std::string module) { TypeAccess::SetModule(t, std::move(module)); }

// "ZestLib::Counter" becomes "ZestLib.Counter" in module "ZestLib", and "Counter" goes to module
// "App". "engine::ui::Button" becomes "ui.Button" in the engine module: the 7 characters of
// "engine." are cut. A leading "::" and all spaces are dropped.
std::string DefaultName(const char* cppName, std::string& module) {
    std::string name = cppName;
    if (name.rfind("::", 0) == 0) name.erase(0, 2);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else if (name[i] != ' ') {
            out += name[i];
        }
    }
    if (out.rfind("engine.", 0) == 0) {
        module = std::string(kEngineModule);
        return out.substr(7);
    }
    const auto dot = out.find('.');
    module = dot == std::string::npos ? "App" : out.substr(0, dot);
    return out;
}

std::string CountMessage(const std::string& method, std::size_t wanted, std::size_t given) {
    return method + " takes " + std::to_string(wanted) + " argument(s), " + std::to_string(given) + " given";
}

void ThrowWrongArgument(const Value& v, const Type* wanted) {
    const Type* t = v.GetType();
    throw ArgumentError("Object of type " + (t ? t->FullName() : std::string("null")) + " cannot be used as " + wanted->FullName());
}

void ThrowWrongInstance(const Value& v, const Type* wanted) {
    const Type* t = v.GetType();
    throw ArgumentError("Object of type " + (t ? t->FullName() : std::string("null")) + " is not an instance of " + wanted->FullName());
}

// Reached when a T& parameter is given a boxed struct, whose changes would stay in the copy.
void ThrowNotShared(const Value& v, const Type* wanted) {
    const Type* t = v.GetType();
    throw ArgumentError("A copied " + (t ? t->FullName() : std::string("value")) + " cannot be passed by reference as " +
                        wanted->FullName() + "; only objects and records can");
}

void ThrowReadOnly(const std::string& member) { throw NotSupportedError(member + " cannot be written"); }

} // namespace detail

} // namespace engine::reflect
