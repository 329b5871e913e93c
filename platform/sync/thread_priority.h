// The calling thread's scheduling: idle, so that it runs only when nothing else wants the CPU.
#pragma once

namespace plat {

// False when the system refused (the thread keeps its priority).
bool SetCurrentThreadIdle();

}  // namespace plat
