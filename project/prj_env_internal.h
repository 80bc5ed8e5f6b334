// Helpers shared by the files of the project environment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prj.h"

namespace Prj::Env::Internal {

// The project record at an index given by a caller; an index outside the
// table raises an internal error.
Prj::Project_Record& Project_At(int32_t project);

// True for 1 .. top of Prj::Projects.
inline bool Is_Project(int32_t project) { return project >= 1 && project <= Prj::Projects.Last(); }

// Visits the reach of a project depth first: the project, then its extended
// project and its imports in chain order (imports first when
// extended_first is false), each with its own reach. visit(p) tells
// whether p was new; only then is p's reach followed. Written with an
// explicit stack so that no depth of project chains exhausts the call
// stack; the order is that of the recursive walk.
template <typename Visit>
void Walk_Reach(int32_t project, bool extended_first, Visit visit) {
  std::vector<int32_t> pending{project};
  std::vector<int32_t> next;
  while (!pending.empty()) {
    int32_t p = pending.back();
    pending.pop_back();
    if (!Is_Project(p) || !visit(p)) continue;
    next.clear();
    int32_t extended = Prj::Projects[p].Extended_Project;
    if (extended_first) next.push_back(extended);
    for (int32_t l = Prj::Projects[p].Imports; l != 0; l = Prj::Project_Lists[l].Next) {
      next.push_back(Prj::Project_Lists[l].Project);
    }
    if (!extended_first) next.push_back(extended);
    pending.insert(pending.end(), next.rbegin(), next.rend());
  }
}

// Grows Path_Buffer, by doubling, to hold at least `needed` characters,
// keeping the characters in use.
void Reserve_Path_Buffer(int64_t needed);

// Sets Walk_Mark False for every project.
void Clear_Walk_Marks();

// Writes the bytes in one write; fewer bytes written calls the failure hook
// with message.
void Write_Checked(int descriptor, std::string_view bytes, std::string_view message);
// Closes the file; a failed close calls the failure hook with "disk full".
void Close_Checked(int descriptor);

// A console line when Prj::Com::Trace_Setting is HIGH.
void Trace_Line(std::string_view text);
// Text, a double quote, name, a double quote.
std::string Quoted(std::string_view text, std::string_view name);

// The text in the host's file-name case.
std::string Folded(std::string_view text);

}  // namespace Prj::Env::Internal
