// The EPG file service's interface "MTEPGRDrpcproc", shared by the service MTEPGRD and its
// client library MTEPGRDL: the interface identity, the procedure numbers, the argument
// layout, and the library's exports.
//
// Arguments (platform/net/local_rpc.h encoding; a string is a u32 byte count and bytes):
//   0 MTEPGRD_CopyFile         string source, string destination
//   1 MTEPGRD_CreateDirectory  string folder
//   2 MTEPGRD_DeleteFile       string file
//   3 MTEPGRD_RemoveDirectory  string folder
//   4 MTEPGRD_FileWrite        i32 size, size bytes of data, string file
// Every procedure answers a 32-bit result: nonzero on success, 0 on failure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/local_rpc.h"

inline const plat::RpcInterfaceId kMtepgrdInterface{
    {0xbe, 0xcf, 0x31, 0x71, 0x03, 0xbd, 0x11, 0xd3, 0xa1, 0xcb, 0x00, 0x00, 0xf4, 0xae, 0x46, 0x68}, 1, 0};

// The endpoint's name: the socket is plat::LocalRpcSocketPath(kMtepgrdEndpoint).
inline constexpr const char* kMtepgrdEndpoint = "MTEPGRDrpcproc";

enum MtepgrdProcedure : std::uint32_t {
  kMtepgrdCopyFile = 0,
  kMtepgrdCreateDirectory = 1,
  kMtepgrdDeleteFile = 2,
  kMtepgrdRemoveDirectory = 3,
  kMtepgrdFileWrite = 4,
};

// Limits of one call: the bytes of one write and the length of one path.
inline constexpr std::size_t kMtepgrdMaxWrite = 16u << 20;
inline constexpr std::size_t kMtepgrdMaxPath = 4096;
inline constexpr std::size_t kMtepgrdMaxFrame =
    plat::kRpcRequestHeaderBytes + 4 + kMtepgrdMaxWrite + 2 * (4 + kMtepgrdMaxPath);

// A call waits at most this long for its answer (the service itself waits up to 30 s for
// its turn).
inline constexpr int kMtepgrdCallTimeoutMs = 45000;

// libMTEPGRDL.so: each export calls its procedure and answers its result; every failure
// of the transport answers 0.
extern "C" {
int MTEPGRDL_CopyFile(const char* source, const char* destination);
int MTEPGRDL_CreateDirectory(const char* folder);
int MTEPGRDL_DeleteFile(const char* path);
int MTEPGRDL_RemoveDirectory(const char* folder);
int MTEPGRDL_FileWrite(int size, const void* data, const char* path);
}
