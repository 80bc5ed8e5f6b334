// Source and object search paths of processed projects, as path-list texts
// kept in the project records and as temporary path files named by
// ADA_PRJ_INCLUDE_FILE and ADA_PRJ_OBJECTS_FILE.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "memory_exhausted.h"
#include "osint.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_env_internal.h"

namespace Prj::Env {

namespace {

using Internal::Project_At;

// The built path without slot 0 of the 1-based Path_Buffer: Path_Length 5 covers Path_Buffer[1] to
// [5].
std::string_view Path_Text() { return {Path_Buffer + 1, size_t(Path_Length)}; }

// A new owned copy of the path built in Path_Buffer (1-based; present even
// when empty).
Prj::Owned_Text Owned_Copy_Of_Path() {
  // One extra byte keeps the 1-based layout with text[0] unused, so an empty path still gets a
  // non-null Text, which callers test to tell a computed path from one not yet made.
  char* text = static_cast<char*>(std::malloc(size_t(Path_Length) + 1));
  if (text == nullptr) Memory_Exhausted::Raise("prj-env");
  std::memcpy(text + 1, Path_Buffer + 1, size_t(Path_Length));
  return {text, Path_Length};
}

std::string_view View_Of(const Prj::Owned_Text& text) {
  return {text.Text + 1, size_t(text.Length)};
}

// The directory a project adds to an object path: its object directory, or
// for a library project its library directory (when libraries are included
// or the project has an object directory); no name when none.
Namet::Name_Ref Object_Dir_For(const Prj::Project_Record& project, bool including_libraries) {
  // Example: a library project with Library_Dir "lib" and no object directory gives "lib" only
  // when including_libraries is true; a non-library project gives its Object_Dir, which may be no
  // name.
  if (!project.Library) return project.Object_Dir;
  if (including_libraries || project.Object_Dir != Namet::Null_Name) return project.Library_Dir;
  return Namet::Null_Name;
}

void Add_Include_Dirs(int32_t project) {
  Internal::Walk_Reach(project, true, [](int32_t p) {
    // Walk_Mark is cleared by the caller beforehand, so a project reached again, as through an
    // import leading back, adds nothing; Add_Dir_To_Path also drops a directory two projects
    // share.
    if (Prj::Projects[p].Walk_Mark) return false;
    Prj::Projects[p].Walk_Mark = true;
    Add_Dir_List_To_Path(Prj::Projects[p].Source_Dirs);
    return true;
  });
}

void Add_Object_Dirs(int32_t project, bool including_libraries) {
  Internal::Walk_Reach(project, true, [including_libraries](int32_t p) {
    if (Prj::Projects[p].Walk_Mark) return false;
    Prj::Projects[p].Walk_Mark = true;
    Namet::Name_Ref dir = Object_Dir_For(Prj::Projects[p], including_libraries);
    if (dir != Namet::Null_Name) Add_Dir_To_Path(Namet::Text_Of(dir));
    return true;
  });
}

// Each Process flag says whether its file was made by this Set_Path_Files call; the descriptor is
// where that file is written.
struct Path_File_Targets {
  int Source_Descriptor = -1;  // -1: sources not processed
  int Object_Descriptor = -1;  // -1: objects not processed
  bool Process_Sources = false;
  bool Process_Objects = false;
  bool Including_Libraries = false;
};

// Path files take every directory in walk order, duplicates included.
void Add_Path_File_Dirs(int32_t project, const Path_File_Targets& targets) {
  // Nothing here checks against earlier lines, so a directory named by two projects is written
  // twice.
  Internal::Walk_Reach(project, true, [&targets](int32_t p) {
    if (Prj::Projects[p].Walk_Mark) return false;
    Prj::Projects[p].Walk_Mark = true;
    if (targets.Process_Sources) {
      Write_Dir_List(Prj::Projects[p].Source_Dirs, targets.Source_Descriptor);
    }
    if (targets.Process_Objects) {
      Namet::Name_Ref dir = Object_Dir_For(Prj::Projects[p], targets.Including_Libraries);
      if (dir != Namet::Null_Name) Write_Dir_Line(Namet::Text_Of(dir), targets.Object_Descriptor);
    }
    return true;
  });
}

// Points the variable at the project's path file unless it already names it.
// A path file that could not be made has no name and is not handed out.
void Point_Variable_At(std::string_view variable, Namet::Name_Ref file, Namet::Name_Ref& current,
                       bool& variable_set) {
  // Skipping a file the variable already names keeps a caller's later change to the variable on a
  // repeated call; variable_set tells Delete_Path_Files to blank it.
  if (file == current || file == Namet::Null_Name) return;
  current = file;
  Set_Path_File_Variable(variable, Namet::Text_Of(file));
  variable_set = true;
}

}  // namespace

bool Path_Contains(std::string_view path, std::string_view dir) {
  // Only whole elements match: the candidate must start the path or follow a separator, and must
  // end it or precede one, compared case-sensitively. With ';', "src" is absent from
  // "lib/src;src2": at 4 it follows '/', and at 8 it is followed by '2'.
  const char separator = Osint::Host.Path_List_Separator;
  if (dir.size() > path.size()) return false;
  for (size_t i = 0; i + dir.size() <= path.size(); i++) {
    if (i > 0 && path[i - 1] != separator) continue;
    size_t after = i + dir.size();
    if (after < path.size() && path[after] != separator) continue;
    if (path.compare(i, dir.size(), dir) == 0) return true;
  }
  return false;
}

void Add_Dir_To_Path(std::string_view dir) {
  if (Path_Contains(Path_Text(), dir)) return;
  // This reserves room for the text plus a separator when the path is non-empty, summed in 64
  // bits: adding "b" to "a" needs 1+1+1 = 3.
  int64_t needed = int64_t(Path_Length) + int64_t(dir.size()) + (Path_Length > 0 ? 1 : 0);
  Internal::Reserve_Path_Buffer(needed);
  // The pre-increment stores the separator at Path_Length+1 and counts it, so the copy below lands
  // just after it.
  if (Path_Length > 0) Path_Buffer[++Path_Length] = Osint::Host.Path_List_Separator;
  if (!dir.empty()) std::memcpy(Path_Buffer + Path_Length + 1, dir.data(), dir.size());
  Path_Length += int32_t(dir.size());
}

void Add_Dir_List_To_Path(int32_t list) {
  // Chains end at index 0, so a head of 0 adds nothing.
  for (int32_t e = list; e != 0; e = Prj::String_Elements[e].Next) {
    Add_Dir_To_Path(Namet::Text_Of(Prj::String_Elements[e].Value));
  }
}

std::string_view Include_Path_Of(int32_t project) {
  // A null Text means not yet computed; once made, the text is returned unchanged even if the
  // directories change later. Marks are cleared first because any left from an earlier walk would
  // make this walk skip projects.
  if (Project_At(project).Include_Path.Text == nullptr) {
    Path_Length = 0;
    Internal::Clear_Walk_Marks();
    Add_Include_Dirs(project);
    Prj::Projects[project].Include_Path = Owned_Copy_Of_Path();
  }
  return View_Of(Prj::Projects[project].Include_Path);
}

std::string Include_Path_Text(int32_t project, bool recursive) {
  // The non-recursive form rebuilds Path_Buffer from the project's own list and keeps nothing in
  // the record.
  if (recursive) return std::string(Include_Path_Of(project));
  Path_Length = 0;
  Add_Dir_List_To_Path(Project_At(project).Source_Dirs);
  return std::string(Path_Text());
}

std::string_view Objects_Path_Of(int32_t project, bool including_libraries) {
  // Both values of including_libraries share one kept slot, so the first call's choice answers
  // later calls.
  if (Project_At(project).Objects_Path.Text == nullptr) {
    Path_Length = 0;
    Internal::Clear_Walk_Marks();
    Add_Object_Dirs(project, including_libraries);
    Prj::Projects[project].Objects_Path = Owned_Copy_Of_Path();
  }
  return View_Of(Prj::Projects[project].Objects_Path);
}

void Set_Path_Files(int32_t project, bool including_libraries) {
  Path_File_Targets targets{.Including_Libraries = including_libraries};
  // Only files not yet made are created and walked, so repeating a call writes nothing.
  if (Project_At(project).Include_Path_File == Namet::Null_Name) {
    targets.Process_Sources = true;
    Temp_Files::Temp_File file = New_Path_File();
    targets.Source_Descriptor = file.Descriptor;
    Prj::Projects[project].Include_Path_File = file.Name;
  }
  Prj::Project_Record& record = Prj::Projects[project];
  // Each object form has its own file, so switching including_libraries makes a second objects
  // file while the source file stays.
  Namet::Name_Ref& objects_file = including_libraries ? record.Objects_Path_File_With_Libraries
                                                      : record.Objects_Path_File_Without_Libraries;
  if (objects_file == Namet::Null_Name) {
    targets.Process_Objects = true;
    Temp_Files::Temp_File file = New_Path_File();
    targets.Object_Descriptor = file.Descriptor;
    objects_file = file.Name;
  }
  if (targets.Process_Sources || targets.Process_Objects) {
    Internal::Clear_Walk_Marks();
    Add_Path_File_Dirs(project, targets);
  }
  // Descriptors stay -1 for files this call did not make, so only new files are closed.
  if (targets.Source_Descriptor >= 0) Internal::Close_Checked(targets.Source_Descriptor);
  if (targets.Object_Descriptor >= 0) Internal::Close_Checked(targets.Object_Descriptor);
  Point_Variable_At("ADA_PRJ_INCLUDE_FILE", record.Include_Path_File, Current_Source_Path_File,
                    Include_File_Variable_Set);
  Point_Variable_At("ADA_PRJ_OBJECTS_FILE", objects_file, Current_Object_Path_File,
                    Objects_File_Variable_Set);
}

// Recording the name lets Delete_Path_Files remove the file; a file without a name is returned
// unrecorded.
Temp_Files::Temp_File New_Path_File() {
  Temp_Files::Temp_File file = Temp_Files::Create_In_Temp_Dir();
  if (file.Name != Namet::Null_Name) Path_Files.Add_Item(file.Name);
  return file;
}

void Write_Dir_Line(std::string_view dir, int descriptor) {
  std::string line(dir);
  line += '\n';
  Internal::Write_Checked(descriptor, line, "disk full");
}

void Write_Dir_List(int32_t list, int descriptor) {
  for (int32_t e = list; e != 0; e = Prj::String_Elements[e].Next) {
    Write_Dir_Line(Namet::Text_Of(Prj::String_Elements[e].Value), descriptor);
  }
}

void Set_Path_File_Variable(std::string_view variable, std::string_view path) {
  // When the path has no host form, the failure is reported and the variable is left as it was.
  std::optional<std::string> host_path = Osint::Convert_To_Host_Path(path);
  if (!host_path) {
    Prj::Com::Failure_Hook("could not convert file name \"", path, "\" to host spec");
    return;
  }
  ::setenv(std::string(variable).c_str(), host_path->c_str(), 1);
}

void Delete_Path_Files() {
  // Unlinks each recorded file, then blanks, rather than unsets, only the variables this code set.
  for (int32_t i = 1; i <= Path_Files.Last(); i++) {
    if (Path_Files[i] != Namet::Null_Name) ::unlink(Namet::Text_Of(Path_Files[i]).c_str());
  }
  if (Include_File_Variable_Set) {
    ::setenv("ADA_PRJ_INCLUDE_FILE", "", 1);
    Include_File_Variable_Set = false;
  }
  if (Objects_File_Variable_Set) {
    ::setenv("ADA_PRJ_OBJECTS_FILE", "", 1);
    Objects_File_Variable_Set = false;
  }
}

}  // namespace Prj::Env
