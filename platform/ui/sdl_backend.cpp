#include "platform/ui/backend.h"
namespace plat::ui {
std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }
}  // namespace plat::ui
