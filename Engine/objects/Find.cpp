/*
 * Runs component searches as walks over the current host's components, with a visitor that
 * collects matches or stops at the first. Without a host nothing is visited, so the results are
 * nullptr and an empty list.
 */
#include "Engine/objects/Find.h"

#include "Engine/loop/Host.h"

namespace Engine {

namespace detail {
void VisitSearchable(bool (*visit)(Component&, void*), void* context) {
    if (Host* host = Host::CurrentOrNull()) host->VisitSearchable(visit, context);
}
} // namespace detail

Component* FindComponent(ComponentTest test) {
    detail::TestSearch search{test};
    detail::VisitSearchable(&detail::TestSearch::First, &search);
    return search.found;
}

void FindComponents(ComponentTest test, std::vector<Component*>& out) {
    out.clear();
    detail::TestSearch search{test, nullptr, &out};
    detail::VisitSearchable(&detail::TestSearch::All, &search);
}

} // namespace Engine
