/*
 * Holds the single host pointer, null until SetHost sets it.
 */
#include "app/screens/guide/views/guide_host.h"

namespace guide {

namespace {
GuideHost* gHost = nullptr;
}  // namespace

GuideHost* Host() { return gHost; }

void SetHost(GuideHost* host) { gHost = host; }

}  // namespace guide
