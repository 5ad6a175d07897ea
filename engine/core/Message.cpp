/*
 * Turns a Message into its name by using the enum's number as an index into a fixed table, so the
 * two lists must keep the same order.
 */
#include "engine/core/Message.h"

namespace engine {

const char* MessageName(Message m) {
    // Awake is 0 and takes the first entry, Update is 3 and takes the fourth. A new message must
    // go in at the same place in both lists. The names are string literals, so callers may keep
    // the pointers and must not free them.
    static constexpr const char* names[] = {"Awake",
                                            "OnEnable",
                                            "Start",
                                            "Update",
                                            "LateUpdate",
                                            "FixedUpdate",
                                            "OnDisable",
                                            "OnDestroy",
                                            "OnValidate",
                                            "OnDrawGizmos",
                                            "OnGUI",
                                            "OnApplicationPause",
                                            "OnApplicationFocus",
                                            "OnApplicationQuit",
                                            "OnCollisionEnter",
                                            "OnCollisionStay",
                                            "OnCollisionExit",
                                            "OnTriggerEnter",
                                            "OnTriggerStay",
                                            "OnTriggerExit",
                                            "OnJointBreak",
                                            "OnPreCull",
                                            "OnPreRender",
                                            "OnPostRender",
                                            "OnRenderImage",
                                            "OnWillRenderObject",
                                            "OnRenderObject",
                                            "OnBecameVisible",
                                            "OnBecameInvisible",
                                            "OnTransformParentChanged",
                                            "OnTransformChildrenChanged"};
    // Stops the build when a name is missing or left over. It compares only the counts, so two
    // swapped names would still compile.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<unsigned>(Message::Count));
    // There is no range check: Message::Count is one past the last entry and must not be passed.
    return names[static_cast<unsigned>(m)];
}

}  // namespace engine
