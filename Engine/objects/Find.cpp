#include "Engine/objects/Find.h"

#include "Engine/loop/Host.h"

namespace Engine {

namespace detail {
void VisitSearchable(bool (*visit)(Component&, void*), void* context) {
    if (Host* host = Host::CurrentOrNull()) host->VisitSearchable(visit, context);
}
} // namespace detail

namespace {
struct TestContext {
    ComponentTest test;
    Component* found = nullptr;
    std::vector<Component*>* out = nullptr;
};
} // namespace

Component* FindComponent(ComponentTest test) {
    TestContext context{test};
    detail::VisitSearchable(
        [](Component& component, void* raw) {
            auto* ctx = static_cast<TestContext*>(raw);
            if (!ctx->test(component)) return false;
            ctx->found = &component;
            return true;
        },
        &context);
    return context.found;
}

void FindComponents(ComponentTest test, std::vector<Component*>& out) {
    out.clear();
    TestContext context{test, nullptr, &out};
    detail::VisitSearchable(
        [](Component& component, void* raw) {
            auto* ctx = static_cast<TestContext*>(raw);
            if (ctx->test(component)) ctx->out->push_back(&component);
            return false;
        },
        &context);
}

} // namespace Engine
