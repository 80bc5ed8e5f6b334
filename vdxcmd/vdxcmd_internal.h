// How the stamp command reads the times of a file's status record, shared
// by vdxcmd's sources and their tests only: a template, so that a test can
// hand it stand-ins for the records of other hosts.
#pragma once

#include <array>
#include <ctime>

namespace Vdxcmd::Internal {

// The access and modification times of a file's status record, as
// utimensat takes them: to the nanosecond where the record holds them
// (st_atim and st_mtim; st_atimespec and st_mtimespec on macOS), else in
// whole seconds from st_atime and st_mtime. Where the record has the full
// times, st_atime and st_mtime are macros naming their seconds; they are
// set aside here so that they name the members of a seconds-only record.
#pragma push_macro("st_atime")
#pragma push_macro("st_mtime")
#undef st_atime
#undef st_mtime
template <typename Status>
std::array<timespec, 2> Time_Stamps_Of(const Status& status) {
  if constexpr (requires { status.st_atim; status.st_mtim; }) {
    return {status.st_atim, status.st_mtim};
  } else if constexpr (requires { status.st_atimespec; status.st_mtimespec; }) {
    return {status.st_atimespec, status.st_mtimespec};
  } else {
    return {timespec{status.st_atime, 0}, timespec{status.st_mtime, 0}};
  }
}
#pragma pop_macro("st_mtime")
#pragma pop_macro("st_atime")

}  // namespace Vdxcmd::Internal
