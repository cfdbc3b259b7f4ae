/*
 * Clones a subtree in two passes over one world. Copy first builds the objects and components,
 * recording in map_ which copy stands for which original and in pairs_ which components still need
 * their values. CopyMembers then fills those pairs, sending references through Mapped. The second
 * pass must wait for the whole tree, because a member may refer to an object that comes later in
 * it. Both passes run between BeginDeferredAwake and EndDeferredAwake, so Awake finds the members
 * filled in.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Members.h"
#include "engine/scene/PersistentCall.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

using reflect::Registry;
using reflect::Value;

struct Pair {
    const Component* original;
    Component* copy;
    const reflect::Type* type;
};

// Serves one Run: map_ and pairs_ are filled along the way and not cleared.
class Cloner {
public:
    SceneObject* Run(const SceneObject* original, SceneObject* parent) {
        World* world = original->GetWorld();
        world->BeginDeferredAwake();
        SceneObject* root = Copy(*world, original, parent);
        // Copy gives the plain names, so the suffix goes on the root alone: "Door" becomes
        // "Door(Clone)" while its children keep their names.
        root->SetName(original->Name() + "(Clone)");
        for (auto& p : pairs_) CopyMembers(p);
        world->EndDeferredAwake();
        return root;
    }

private:
    // Packs the id into one number, index in the high half and generation in the low half: index
    // 5, generation 2 gives 5 * 2^32 + 2. An object that reuses an index under another generation
    // gets a different key.
    static std::uint64_t Key(const Object* o) { return static_cast<std::uint64_t>(o->Id().index) << 32 | o->Id().generation; }

    SceneObject* Copy(World& world, const SceneObject* o, SceneObject* parent) {
        SceneObject* c = world.CreateObject(o->Name(), parent);
        if (!o->ActiveSelf()) c->SetActive(false);
        c->SetTag(o->Tag());
        c->SetLayer(o->Layer());
        map_[Key(o)] = c;
        // Fresh for each object. With two components of one type, the second finds the first copy
        // claimed and gets its own instead of overwriting it.
        std::vector<const Component*> claimed;
        for (auto& comp : o->Components()) {
            const reflect::Type* type = Registry::RuntimeType(comp.get());
            if (!type) {
                Debug::LogWarning("Instantiate left out a component whose class is not registered", comp.get());
                continue;
            }
            Component* made = scene::AddOrReuse(c, type, claimed);
            if (!made) {
                Debug::LogWarning("Instantiate left out a component that cannot be created", comp.get());
                continue;
            }
            map_[Key(comp.get())] = made;
            if (auto* b = dynamic_cast<const Behaviour*>(comp.get())) static_cast<Behaviour*>(made)->SetEnabled(b->Enabled());
            pairs_.push_back({comp.get(), made, type});
        }
        for (auto& child : o->Children()) Copy(world, child.get(), c);
        return c;
    }

    Object* Mapped(Object* o) const {
        if (!o) return nullptr;
        auto it = map_.find(Key(o));
        return it == map_.end() ? o : it->second;
    }

    Value Remap(const Value& v) const {
        switch (v.Kind()) {
        case reflect::ValueKind::Object: {
            Object* o = v.AsObject();
            Object* m = Mapped(o);
            // An unmapped reference, null included, returns the original Value rather than a newly
            // wrapped one.
            return m == o ? v : Value::FromObject(m);
        }
        case reflect::ValueKind::List: {
            std::vector<Value> items;
            for (auto& e : v.AsList().items) items.push_back(Remap(e));
            return Value::NewList(v.AsList().elementType, std::move(items));
        }
        default: return v;
        }
    }

    void CopyMembers(const Pair& p) {
        const Value from = Value::FromObject(p.original, p.type);
        Value to = Value::FromObject(p.copy, p.type);
        for (const reflect::Member* m : scene::SerializedMembers(p.type)) {
            try {
                if (m->event) {
                    std::vector<PersistentCall> calls;
                    for (auto& call : m->event(from)->PersistentCalls()) {
                        // Only the stored data is copied. receiver, resolved and failed stay at
                        // their defaults, so the copied listener looks up its own receiver on its
                        // first call.
                        PersistentCall copy;
                        copy.target = Ref<Object>(Mapped(call.target.Get()));
                        copy.componentType = call.componentType;
                        copy.method = call.method;
                        copy.mode = call.mode;
                        copy.argument = Remap(call.argument);
                        calls.push_back(std::move(copy));
                    }
                    m->event(to)->SetPersistentCalls(std::move(calls), m->type);
                } else {
                    m->Set(to, Remap(m->Get(from)));
                }
            } catch (const std::exception& e) {
                // Caught per member, so one that throws does not stop the rest from being copied.
                Debug::LogError("Instantiate could not copy " + m->name + ": " + e.what(), p.original);
            }
        }
    }

    std::unordered_map<std::uint64_t, Object*> map_;
    std::vector<Pair> pairs_;
};

} // namespace

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
    if (!original) return nullptr;
    return Cloner().Run(original, parent);
}

} // namespace engine
