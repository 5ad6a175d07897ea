/*
 * Runs the calls authored on an event and converts them to and from serialized values. Loading
 * resolves each target and looks up its method once, and InvokePersistent then uses the stored
 * MethodInfo without searching by name. Exceptions thrown by listeners and calls are logged here.
 */
#include "engine/core/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace engine::detail {

// Ids start at 1, and the atomic increment keeps them distinct across threads.
uint64_t NextListenerId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void ReportListenerException(std::exception_ptr e, const Object* target) { Debug::LogException(e, target, "listener"); }

// A call whose target is gone or whose method was not found on loading is skipped silently.
// `dynamic` is the event's own argument, used only when the method takes one and the call stores
// no constant. An exception is logged against the target and does not reach the caller.
void InvokePersistent(const PersistentCall& call, const Value* dynamic) {
    Object* target = call.target.get();
    if (!target || !call.method) return;
    // Calls to components of inactive objects or disabled behaviours still
    // run, as authored calls do; only destroyed targets are skipped.
    try {
        SerializeContext plain;
        if (call.method->arity == 0)
            call.method->call(*target, nullptr, plain);
        else if (call.argument)
            call.method->call(*target, &*call.argument, plain);
        else
            call.method->call(*target, dynamic, plain);
    } catch (...) {
        Debug::LogException(std::current_exception(), target, "event call " + call.methodName);
    }
}

Value PersistentCallsToValue(const std::vector<PersistentCall>& calls, SerializeContext& c) {
    Value::Array list;
    for (const auto& call : calls) {
        Value entry;
        // A call without a target is still written, with an empty value, so its place and method
        // name survive a save.
        entry.Set("target", call.target ? c.Reference(call.target.get()) : Value());
        entry.Set("method", call.methodName);
        if (call.argument) {
            const Value& arg = *call.argument;
            entry.Set("arg", arg.kind() == Value::Kind::Object ? c.Reference(arg.asObject()) : arg);
        }
        list.push_back(std::move(entry));
    }
    Value out;
    out.Set("calls", std::move(list));
    return out;
}

std::vector<PersistentCall> PersistentCallsFromValue(const Value& v, int eventArity, SerializeContext& c) {
    std::vector<PersistentCall> calls;
    const Value* list = v.Find("calls");
    if (!list) {
        // Members without "calls" mean an event with no calls; any other kind of value is an
        // error.
        if (v.kind() != Value::Kind::Members)
            throw ValueError(std::string("expected an object, found ") + v.kindName());
        return calls;
    }
    for (const Value& entry : list->asArray()) {
        PersistentCall call;
        const Value* target = entry.Find("target");
        const Value* method = entry.Find("method");
        // An entry without a method name throws and abandons the whole list, whereas a name that
        // the target lacks is only reported below.
        if (!method) throw ValueError("an event call needs a method");
        call.methodName = method->asString();
        if (target && !target->isNull()) call.target = Ref(c.Resolve(*target, Object::StaticType()));
        if (const Value* arg = entry.Find("arg")) {
            // Members holding "ref" or "asset" stand for an object and are resolved; any other
            // value is kept as the constant itself.
            if (arg->kind() == Value::Kind::Members && (arg->Find("ref") || arg->Find("asset")))
                call.argument = Value::FromObject(c.Resolve(*arg, Object::StaticType()));
            else
                call.argument = *arg;
        }
        if (Object* t = call.target.get()) {
            // A call without a constant argument takes the event's own, when it has one.
            int arity = call.argument ? 1 : 0;
            // With a constant, only a one-argument method fits. Without one, a method taking
            // nothing is preferred, and a one-argument method is tried next if the event passes
            // one argument.
            auto find = [&](Object* o) {
                const MethodInfo* m = o->GetType().FindMethod(call.methodName, arity);
                if (!m && !call.argument && eventArity == 1) m = o->GetType().FindMethod(call.methodName, 1);
                return m;
            };
            call.method = find(t);
            // A call aimed at a game object reaches the first of its components
            // that has the method.
            if (auto* go = dynamic_cast<GameObject*>(t); go && !call.method) {
                for (const auto& c : go->components()) {
                    if ((call.method = find(c.get()))) {
                        // The call now points at the component, so InvokePersistent runs the
                        // method on it and a later save writes the component as the target.
                        call.target = Ref(c.get());
                        break;
                    }
                }
            }
            // The call is kept after the report, with a null method, so its name and argument are
            // not lost when the event is saved again.
            if (!call.method)
                c.Report("no method " + t->GetType().name() + "." + call.methodName + " taking " +
                         std::to_string(arity) + " argument(s)");
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace engine::detail
