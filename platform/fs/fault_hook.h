// For tests that cut file work short, as a crash would (kill points, as SQLite's tests
// simulate them): the hook runs before each step of the file layer that changes the disk
// (each write of a file's bytes, each flush, rename, link and delete) and may end the
// process there, leaving the disk as that step found it. No program sets one.
#pragma once

namespace plat::fs {

using FaultHook = void (*)();
void SetFaultHook(FaultHook hook);

}  // namespace plat::fs
