/*
 * Converts between scene JSON and live objects, and loads whole scenes and templates by name.
 * Loader creates the objects and components first, collecting file ids in ids_ and postponed
 * values in pending_, then applies the values once the ids are known. Saver mirrors this by
 * numbering the tree before it writes, so references can point forward in both directions. Both
 * rely on the registry to name types and reach members. The scene and template functions at the
 * end read text, parse it and pass it to Loader, which gathers problems in a report and carries on
 * past bad entries.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeOf.h"
#include "engine/scene/Members.h"
#include "engine/scene/PersistentCall.h"
#include "engine/scene/SceneSource.h"

#include <algorithm>
#include <unordered_map>

namespace engine::scene {

using reflect::Kind;
using reflect::Member;
using reflect::Registry;
using reflect::Type;
using reflect::Value;

// Walks from the given type up to its root, inserting at the front so that base types come first.
// The returned pointers refer to members owned by the types.
std::vector<const Member*> SerializedMembers(const Type* type) {
    std::vector<const Type*> chain;
    for (const Type* t = type; t; t = t->Base()) chain.insert(chain.begin(), t);
    std::vector<const Member*> out;
    auto add = [&](const Member& m) {
        if (!m.serialized || m.isStatic || !(m.CanWrite() || m.event)) return;
        for (auto& existing : out)
            if (existing->name == m.name) {
                // The replacement takes over the base member's place: a base with a, b and a
                // derived type with b, c give a, the derived b, c.
                existing = &m;
                return;
            }
        out.push_back(&m);
    };
    for (const Type* t : chain) {
        for (auto& f : t->Fields()) add(f);
        for (auto& p : t->Properties()) add(p);
    }
    return out;
}

// Reuse needs the exact type, not a derived one. Recording the result in claimed is what lets a
// second request for the same type on this object produce another component.
Component* AddOrReuse(SceneObject* object, const Type* type, std::vector<const Component*>& claimed) {
    Component* component = nullptr;
    for (auto& existing : object->Components())
        if (Registry::RuntimeType(existing.get()) == type && std::find(claimed.begin(), claimed.end(), existing.get()) == claimed.end()) {
            component = existing.get();
            break;
        }
    if (!component) {
        auto made = type->CreateObject();
        auto* asComponent = dynamic_cast<Component*>(made.get());
        // If the created object is not a component, made still owns it and destroys it on return.
        if (!asComponent) return nullptr;
        // Ownership passes to the Component pointer handed to AddComponent; without the release
        // two owners would delete the same object.
        made.release();
        component = object->AddComponent(std::unique_ptr<Component>(asComponent));
        if (!component) return nullptr;
    }
    claimed.push_back(component);
    return component;
}

// Accepts a component derived from the registered Transform type, and takes the first that fits.
Component* TransformOf(const SceneObject* object) {
    const Type* transform = Registry::Find(kTransformTypeName);
    if (!transform || transform->GetKind() != Kind::Component) return nullptr;
    for (auto& c : object->Components()) {
        const Type* t = Registry::RuntimeType(c.get());
        if (t && transform->IsAssignableFrom(t)) return c.get();
    }
    return nullptr;
}

namespace {

// ---------------------------------------------------------------- loading

struct PendingMembers {
    Ref<Object> target;
    const Type* type;
    const Json* fields;
    std::string path;
};

// Good for one Run, which moves the report out and leaves the collected ids and values behind.
class Loader {
public:
    Loader(World& world, std::string_view file) : world_(world), file_(file) {}

    LoadReport Run(const Json& document, SceneObject* parent) {
        const Json* objects = nullptr;
        if (document.is_object()) {
            auto it = document.find("objects");
            if (it != document.end() && it->is_array()) objects = &*it;
        }
        // Checked before the deferral begins, so this early return leaves no BeginDeferredAwake
        // unmatched.
        if (!objects) {
            Problem("~", "the document has no \"objects\" array");
            return std::move(report_);
        }
        world_.BeginDeferredAwake();
        for (auto& o : *objects)
            if (SceneObject* made = Build(o, parent, parent ? parent->FullPath() : "~")) report_.roots.push_back(made);
        // Values wait until the whole tree exists, since a "$ref" may name an object further down
        // the file. Awake is held back until they are in place.
        for (auto& p : pending_) ApplyMembers(p);
        world_.EndDeferredAwake();
        return std::move(report_);
    }

private:
    // Each problem goes both to the log and to the report, with the file and object path in front.
    void Problem(const std::string& path, const std::string& what) {
        std::string line = file_ + ": " + path + ": " + what;
        Debug::LogError(line);
        report_.problems.push_back(std::move(line));
    }

    // A value of the wrong type gets the fallback just like a missing one, without a problem being
    // reported.
    static std::string Text(const Json& j, const char* key, std::string fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
    }

    // An id is optional. When one is used twice the first holder keeps it, because emplace does
    // not overwrite, and later references go to that one.
    void Remember(const Json& j, Object* o, const std::string& path) {
        auto it = j.find("id");
        if (it == j.end()) return;
        if (!it->is_number_integer()) {
            Problem(path, "an id that is not an integer");
            return;
        }
        if (!ids_.emplace(it->get<std::int64_t>(), Ref<Object>(o)).second) Problem(path, "the id " + it->dump() + " is used twice");
    }

    // Creates one object and, by recursion, its children. A null result means that the entry was
    // no JSON object; problems inside a real object are reported and the object is kept. Run
    // collects the roots, so the results for children are not needed.
    SceneObject* Build(const Json& j, SceneObject* parent, const std::string& parentPath) {
        if (!j.is_object()) {
            Problem(parentPath, "an object entry that is not a JSON object");
            return nullptr;
        }
        SceneObject* o = world_.CreateObject(Text(j, "name", "Object"), parent);
        const std::string path = o->FullPath();
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) {
                if (!it->get<bool>()) o->SetActive(false); // before any component, so nothing is disabled twice
            } else {
                Problem(path, "\"active\" is not true or false");
            }
        }
        o->SetTag(Text(j, "tag", "Untagged"));
        if (auto it = j.find("layer"); it != j.end()) {
            // The range check comes before the narrowing cast: 4294967296 is reported instead of
            // turning into layer 0.
            if (it->is_number_integer() && std::in_range<int>(it->get<std::int64_t>()))
                o->SetLayer(static_cast<int>(it->get<std::int64_t>()));
            else
                Problem(path, "\"layer\" is not an integer");
        }
        Remember(j, o, path);

        // Shared by this object's entries, so two entries of one type fill two components rather
        // than the same one twice.
        std::vector<const Component*> claimed;
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Problem(path, "\"components\" is not an array");
            } else {
                for (auto& c : *it) BuildComponent(c, o, path, claimed);
            }
        }
        if (auto it = j.find("transform"); it != j.end() && it->is_object()) {
            // Queued after the object's components, so a transform that one of them supplies is
            // found as well.
            if (Component* t = TransformOf(o)) pending_.push_back({Ref<Object>(t), Registry::RuntimeType(t), &*it, path});
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Problem(path, "\"children\" is not an array");
            } else {
                for (auto& child : *it) Build(child, o, path);
            }
        }
        return o;
    }

    void BuildComponent(const Json& j, SceneObject* o, const std::string& path, std::vector<const Component*>& claimed) {
        if (!j.is_object()) {
            Problem(path, "a component entry that is not a JSON object");
            return;
        }
        const std::string name = Text(j, "type", "");
        const Type* type = Registry::Find(name);
        if (!type) {
            Problem(path, "unknown component type \"" + name + "\"");
            return;
        }
        if (type->GetKind() != Kind::Component) {
            Problem(path, "\"" + name + "\" is not a component type");
            return;
        }
        Component* component = AddOrReuse(o, type, claimed);
        if (!component) {
            Problem(path, "the component \"" + name + "\" cannot be created or was refused");
            return;
        }
        Remember(j, component, path);
        if (auto it = j.find("enabled"); it != j.end()) {
            auto* b = dynamic_cast<Behaviour*>(component);
            // "enabled" is ignored when it is not a boolean or the component is not a Behaviour.
            if (it->is_boolean() && b) b->SetEnabled(it->get<bool>());
        }
        if (auto it = j.find("fields"); it != j.end()) {
            if (it->is_object())
                pending_.push_back({Ref<Object>(component), type, &*it, path});
            else
                Problem(path, "the fields of \"" + name + "\" are not a JSON object");
        }
    }

    void ApplyMembers(const PendingMembers& p) {
        Object* target = p.target.Get();
        if (!target) return;
        Value self = Value::FromObject(target, p.type);
        // Goes through the keys in the file, so members the file leaves out keep the values the
        // component was created with.
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            const Member* m = p.type->FindField(it.key());
            if (!m) m = p.type->FindProperty(it.key());
            // Being writable or an event is enough here; the serialized flag, which decides what
            // gets saved, is not consulted.
            if (!m || m->isStatic || !(m->CanWrite() || m->event)) {
                Problem(p.path, "unknown field \"" + it.key() + "\" on " + p.type->FullName());
                continue;
            }
            try {
                if (m->event) {
                    ApplyListeners(*it, *m, self, p.path);
                } else {
                    m->Set(self, Read(*it, m->type, p.path));
                }
            } catch (const std::exception& e) {
                // One failing field is reported and the remaining fields are still applied.
                Problem(p.path, "field \"" + it.key() + "\" on " + p.type->FullName() + ": " + e.what());
            }
        }
    }

    // A reference that cannot be resolved is reported and gives an empty Value, which Read then
    // converts to the member's type like a found one.
    Value Resolve(const Json& ref, const std::string& path) {
        if (!ref.is_number_integer()) {
            Problem(path, "a \"$ref\" that is not an integer");
            return {};
        }
        auto it = ids_.find(ref.get<std::int64_t>());
        if (it == ids_.end()) {
            Problem(path, "no object with the id " + ref.dump());
            return {};
        }
        return Value::FromObject(it->second.Get());
    }

    /// A JSON value as `type`: references by id, lists element by element, the rest through the codecs.
    Value Read(const Json& j, const Type* type, const std::string& path) {
        // An object counts as a reference only when "$ref" is its single key; with further keys it
        // is read as ordinary data.
        if (j.is_object() && j.size() == 1 && j.contains("$ref")) {
            Value v = Resolve(j["$ref"], path);
            return reflect::Convert(v, nullptr, type);
        }
        if (type->GetKind() == Kind::List && j.is_array()) {
            std::vector<Value> items;
            // Elements go through Read again, so lists may hold references and further lists. A
            // list without a declared element type reads its elements as Value.
            for (auto& e : j) items.push_back(Read(e, type->Element() ? type->Element() : reflect::TypeOf<Value>(), path));
            return Value::NewList(type->Element(), std::move(items));
        }
        if (type->GetKind() == Kind::Object) return Loose(j);
        return type->FromJson(j);
    }

    /// A value of undeclared type: scalars by their JSON kind, anything else as JSON.
    static Value Loose(const Json& j) {
        if (j.is_null()) return {};
        if (j.is_boolean()) return Value(j.get<bool>());
        if (j.is_number_integer()) {
            const auto n = j.get<std::int64_t>();
            // The smallest fitting integer type is chosen: 5 becomes a 32-bit value, 3000000000
            // stays 64-bit. Fractions are narrowed to float below.
            return std::in_range<std::int32_t>(n) ? Value(static_cast<std::int32_t>(n)) : Value(n);
        }
        if (j.is_number_float()) return Value(static_cast<float>(j.get<double>()));
        if (j.is_string()) return Value(j.get<std::string>());
        return Value(j);
    }

    // Builds the complete list before handing it over, so it replaces what the event held and an
    // empty array clears it. A bad listener is reported and dropped while the others stay.
    void ApplyListeners(const Json& j, const Member& m, const Value& self, const std::string& path) {
        // Thrown rather than reported here; ApplyMembers catches it and adds the field and type
        // names.
        if (!j.is_array()) throw reflect::ConversionError("listeners must be an array");
        std::vector<PersistentCall> calls;
        for (auto& l : j) {
            if (!l.is_object()) {
                Problem(path, "a listener of \"" + m.name + "\" that is not a JSON object");
                continue;
            }
            PersistentCall call;
            auto target = l.find("target");
            if (target != l.end() && target->is_object() && target->contains("$ref")) {
                Value t = Resolve((*target)["$ref"], path);
                call.target = Ref<Object>(t.AsObject());
            }
            if (!call.target) {
                Problem(path, "a listener of \"" + m.name + "\" without a target in this file");
                continue;
            }
            call.componentType = Text(l, "component", "");
            call.method = Text(l, "method", "");
            // Without a "mode", the presence of "argument" decides: with it the call is static,
            // without it none.
            const std::string mode = Text(l, "mode", l.contains("argument") ? "static" : "none");
            if (mode == "none") {
                call.mode = PersistentArgument::None;
            } else if (mode == "dynamic") {
                call.mode = PersistentArgument::Dynamic;
            } else if (mode == "static") {
                call.mode = PersistentArgument::Static;
                const Json& arg = l.contains("argument") ? l["argument"] : Json();
                const std::string typeName = Text(l, "argumentType", "");
                // A missing type name means an undeclared Value, while a name the registry does
                // not know drops the listener.
                const Type* argType = typeName.empty() ? reflect::TypeOf<Value>() : Registry::Find(typeName);
                if (!argType) {
                    Problem(path, "a listener of \"" + m.name + "\" with the unknown argument type \"" + typeName + "\"");
                    continue;
                }
                call.argument = Read(arg, argType, path);
            } else {
                Problem(path, "a listener of \"" + m.name + "\" with the unknown mode \"" + mode + "\"");
                continue;
            }
            calls.push_back(std::move(call));
        }
        // The member's type goes along as the event type, which InvokePersistent needs to box
        // dynamic arguments.
        m.event(self)->SetPersistentCalls(std::move(calls), m.type);
    }

    World& world_;
    std::string file_;
    LoadReport report_;
    std::unordered_map<std::int64_t, Ref<Object>> ids_;
    std::vector<PendingMembers> pending_;
};

// ---------------------------------------------------------------- saving

class Saver {
public:
    Json Run(std::span<SceneObject* const> roots) {
        // Numbering covers all the roots before anything is written, so a reference from the first
        // root into the last already has its id.
        for (SceneObject* r : roots) Number(r);
        Json objects = Json::array();
        for (SceneObject* r : roots) objects.push_back(Write(r));
        return Json{{"objects", std::move(objects)}};
    }

private:
    // Counts an object, then its components, then its children: a root with two components and one
    // child gets 1, then 2 and 3, then 4. The ids are made anew for each save.
    void Number(const SceneObject* o) {
        ids_[Key(o)] = next_++;
        for (auto& c : o->Components()) ids_[Key(c.get())] = next_++;
        for (auto& child : o->Children()) Number(child.get());
    }
    static std::uint64_t Key(const Object* o) { return static_cast<std::uint64_t>(o->Id().index) << 32 | o->Id().generation; }

    Json Write(const SceneObject* o) {
        Json j = Json::object();
        j["id"] = ids_[Key(o)];
        j["name"] = o->Name();
        j["active"] = o->ActiveSelf();
        j["tag"] = o->Tag();
        j["layer"] = o->Layer();
        // The transform goes under its own key and is left out of "components" below, matching the
        // entry Loader reads.
        const Component* transform = TransformOf(o);
        if (transform) j["transform"] = Members(transform, Registry::RuntimeType(transform));
        Json components = Json::array();
        for (auto& c : o->Components()) {
            if (c.get() == transform) continue;
            const Type* type = Registry::RuntimeType(c.get());
            if (!type) {
                Debug::LogWarning("not saved: a component whose class is not registered", c.get());
                continue;
            }
            Json cj = Json::object();
            cj["id"] = ids_[Key(c.get())];
            cj["type"] = type->FullName();
            if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->Enabled();
            cj["fields"] = Members(c.get(), type);
            components.push_back(std::move(cj));
        }
        j["components"] = std::move(components);
        Json children = Json::array();
        for (auto& child : o->Children()) children.push_back(Write(child.get()));
        j["children"] = std::move(children);
        return j;
    }

    Json Members(const Component* c, const Type* type) {
        Json out = Json::object();
        const Value self = Value::FromObject(c, type);
        for (const Member* m : SerializedMembers(type)) {
            try {
                if (m->event) {
                    // The right side is evaluated before the key is created, so a member that
                    // throws is left out instead of stored as null.
                    out[m->name] = Listeners(*m->event(self));
                } else {
                    out[m->name] = WriteValue(m->Get(self));
                }
            } catch (const std::exception& e) {
                Debug::LogWarning("not saved: " + m->name + ": " + e.what(), c);
            }
        }
        return out;
    }

    // Null and objects outside the saved roots become JSON null, since no id was given to them.
    Json Ref(const Object* o) {
        auto it = o ? ids_.find(Key(o)) : ids_.end();
        return it == ids_.end() ? Json() : Json{{"$ref", it->second}};
    }

    // The counterpart of Read: references become ids, lists are written element by element and the
    // rest goes through ToJson.
    Json WriteValue(const Value& v) {
        switch (v.Kind()) {
        case reflect::ValueKind::Object: return Ref(v.AsObject());
        case reflect::ValueKind::List: {
            Json a = Json::array();
            for (auto& e : v.AsList().items) a.push_back(WriteValue(e));
            return a;
        }
        default: return v.ToJson();
        }
    }

    Json Listeners(const SceneEventBase& e) {
        Json a = Json::array();
        for (auto& call : e.PersistentCalls()) {
            Json l = Json::object();
            l["target"] = Ref(call.target.Get());
            l["component"] = call.componentType;
            l["method"] = call.method;
            switch (call.mode) {
            case PersistentArgument::None: l["mode"] = "none"; break;
            case PersistentArgument::Dynamic: l["mode"] = "dynamic"; break;
            case PersistentArgument::Static:
                l["mode"] = "static";
                // Stored so that loading can rebuild the argument as the same type, which the
                // method lookup by parameter depends on.
                if (const Type* t = call.argument.GetType()) l["argumentType"] = t->FullName();
                l["argument"] = WriteValue(call.argument);
                break;
            }
            a.push_back(std::move(l));
        }
        return a;
    }

    std::unordered_map<std::uint64_t, std::int64_t> ids_;
    std::int64_t next_ = 1;
};

// A label for messages; reading goes by the scene name itself.
std::string SceneFileLabel(std::string_view name) { return "Scenes/" + std::string(name) + ".json"; }

} // namespace

LoadReport LoadDocument(World& world, const Json& document, std::string_view file, SceneObject* parent) {
    return Loader(world, file).Run(document, parent);
}

// Text that does not parse gives a report with one problem and no roots, and the world is left
// untouched.
LoadReport LoadDocumentText(World& world, std::string_view text, std::string_view file, SceneObject* parent) {
    std::string refused;
    Json doc = ParseOutsideJson(text, std::string(file) + ": ~", &refused);
    if (doc.is_discarded()) {
        LoadReport r;
        r.problems.push_back(refused);
        Debug::LogError(r.problems.back());
        return r;
    }
    return LoadDocument(world, doc, file, parent);
}

Json SaveDocument(std::span<SceneObject* const> roots) { return Saver().Run(roots); }

// Adds the scene's name beside its objects. Loader does not read it; LoadSceneSingle names the
// scene after its own argument.
Json SaveScene(const Scene& scene) {
    std::vector<SceneObject*> roots;
    for (auto& r : scene.Roots()) roots.push_back(r.get());
    Json doc = SaveDocument(roots);
    Json out = Json::object();
    out["name"] = scene.Name();
    out["objects"] = std::move(doc["objects"]);
    return out;
}

// Tests that the text can be read, not that it parses.
bool CanReadScene(std::string_view name) { return ReadSceneText(name).has_value(); }

// Reads and parses before touching the world, so either failure leaves the current scenes in
// place. Problems inside the document do not undo the switch: the new scene is still returned.
Scene* LoadSceneSingle(World& world, std::string_view name) {
    const auto text = ReadSceneText(name);
    if (!text) {
        Debug::LogError("Scene \"" + std::string(name) + "\" could not be read");
        return nullptr;
    }
    Json doc = ParseOutsideJson(*text, SceneFileLabel(name) + ": ~");
    if (doc.is_discarded()) return nullptr;
    Scene* scene = world.CreateScene(std::string(name));
    // Made active before loading, because objects created without a parent become roots of the
    // active scene.
    world.SetActiveScene(scene);
    // Collected first, so that unloading does not alter the list being walked. The new scene and
    // the persistent one are spared.
    std::vector<Scene*> old;
    for (auto& s : world.Scenes())
        if (s.get() != scene && s.get() != world.PersistentScene()) old.push_back(s.get());
    for (Scene* s : old) world.UnloadScene(s);
    LoadDocument(world, doc, SceneFileLabel(name));
    Trace::Line("scene loaded: " + std::string(name));
    // Raised once the objects are loaded and the old scenes have been handed to UnloadScene.
    world.SceneLoaded.Raise(scene);
    return scene;
}

// Returns the first root, the only one to be renamed; further roots in the template are created
// too. The suffix is added after loading has finished, so Awake may still see the name from the
// file.
SceneObject* InstantiateTemplate(World& world, std::string_view name, SceneObject* parent) {
    const auto text = ReadTemplateText(name);
    if (!text) {
        Debug::LogError("Template \"" + std::string(name) + "\" could not be read");
        return nullptr;
    }
    LoadReport r = LoadDocumentText(world, *text, "Resources/" + std::string(name) + ".json", parent);
    if (r.roots.empty()) return nullptr;
    r.roots[0]->SetName(r.roots[0]->Name() + "(Clone)");
    return r.roots[0];
}

} // namespace engine::scene
