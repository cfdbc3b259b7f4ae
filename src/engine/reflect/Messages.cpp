/*
 * Calls a method by name on the components of one scene object or of a whole active subtree. Both
 * entry points first collect weakly held receivers with Gather and then pass them to SendTo, which
 * looks the method up through reflection and counts the components that took the message.
 */
#include "engine/reflect/Messages.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Type.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// Receivers are gathered first: a called method may add or destroy components and objects.
int SendTo(const std::vector<Ref<Component>>& receivers, std::string_view method, std::span<const MessageArgument> arguments) {
    using namespace reflect;
    int taken = 0;
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        const Type* type = Registry::RuntimeType(c);
        if (!type) continue;
        const Method* m = nullptr;
        const Value* arg = nullptr;
        // The order of `arguments` is a preference: the first one whose type has a matching
        // overload is passed, and the rest are ignored.
        for (const auto& a : arguments)
            if ((m = type->FindMethodWithParameter(method, a.type))) {
                arg = &a.value;
                break;
            }
        // A method without parameters is the last resort, and then the argument is dropped.
        if (!m) m = type->FindMethodWithoutParameters(method);
        if (!m || m->isStatic) continue;
        // Counted before the call, so the result says how many methods were found, not how they
        // ended.
        ++taken;
        Value self = Value::FromObject(c, type);
        Guarded(c, [&] { m->Invoke(self, arg ? std::span<const Value>(arg, 1) : std::span<const Value>()); });
    }
    return taken;
}

// Parents come before their children. An inactive child cuts off its whole branch, but the
// starting object itself is not tested.
void Gather(SceneObject& o, std::vector<Ref<Component>>& out, bool descend) {
    for (const auto& c : o.Components()) out.emplace_back(c.get());
    if (!descend) return;
    for (const auto& child : o.Children())
        if (child->ActiveInHierarchy()) Gather(*child, out, true);
}

} // namespace

// Gives no error when nothing takes the message; the caller has to look at the count.
int Messages::Send(SceneObject& target, std::string_view method, std::span<const MessageArgument> arguments) {
    std::vector<Ref<Component>> receivers;
    Gather(target, receivers, false);
    return SendTo(receivers, method, arguments);
}

int Messages::Broadcast(SceneObject& root, std::string_view method, SendMessageOptions options,
                        std::span<const MessageArgument> arguments) {
    std::vector<Ref<Component>> receivers;
    Gather(root, receivers, true);
    const int taken = SendTo(receivers, method, arguments);
    if (taken == 0 && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver.", &root);
    return taken;
}

} // namespace engine

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SendMessageOptions) {
    using O = engine::SendMessageOptions;
    // These texts are the enum's names in the type system, so renaming one affects whatever looks
    // it up by name.
    type.Enum("RequireReceiver", O::RequireReceiver).Enum("DontRequireReceiver", O::DontRequireReceiver);
}
