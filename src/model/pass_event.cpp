// Looking through the events of a pass.
#include "model/pass_event.h"

namespace pinfall {

const PassEvent* findEvent(const PassEvents& events, EventKind kind) {
    for (const PassEvent& event : events) {
        if (event.kind == kind) return &event;
    }
    return nullptr;
}

}  // namespace pinfall
