// Questions about the units of processed projects: where a unit's source
// lies, which project holds a source, and a listing of the unit table.
#include <sys/stat.h>

#include <string>

#include "console.h"
#include "osint.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_env_internal.h"

namespace Prj::Env {

namespace {

using Prj::Com::Unit_Part;
using Prj::Com::Unit_Source;

// The path under which `file` is found as a regular file from `dir`, or ""
// when it is not there. An absolute name is tried alone; a name with
// directories is tried as given before it is tried under dir.
std::string Locate_In_Dir(const std::string& file, const std::string& dir) {
  // An absolute name is found or not on its own, and dir is never used for it.
  if (Osint::Is_Absolute_Path(file)) return Osint::Is_Regular_File(file) ? file : std::string();
  // A relative name that contains a slash is first tried as given, before dir is put in front of
  // it.
  if (file.find('/') != std::string::npos && Osint::Is_Regular_File(file)) return file;
  std::string path = dir;
  // Adds a separator only when dir lacks a trailing one, so both d1 and d2/ give a single slash
  // before the file.
  if (path.empty() || !Osint::Is_Dir_Separator(path.back())) path += '/';
  path += file;
  return Osint::Is_Regular_File(path) ? path : std::string();
}

// The part's path, located on first demand along its project's Sources and
// kept in the unit table.
std::string Path_Name_Of(int32_t unit, Unit_Part part) {
  // Works on a copy of the entry, which is stored back at the end. Without that store, the located
  // path would be lost.
  Prj::Com::Unit_Entry entry = Prj::Com::Units[unit];
  Unit_Source& source = entry.Part(part);
  // Once a path is set, it is returned without a search, even if the file has since gone.
  if (source.Path_Name != Namet::Null_Name) return Namet::Text_Of(source.Path_Name);
  // The default is the bare file name under the same name reference. It is kept when no directory
  // holds the file or the project index is out of range.
  source.Path_Name = source.File_Name;
  if (Internal::Is_Project(source.Project) && source.File_Name != Namet::Null_Name) {
    std::string file = Namet::Text_Of(source.File_Name);
    // Directories are tried in list order, and the first one holding a regular file wins.
    for (int32_t e = Prj::Projects[source.Project].Sources; e != 0;
         e = Prj::String_Elements[e].Next) {
      std::string found = Locate_In_Dir(file, Namet::Text_Of(Prj::String_Elements[e].Value));
      if (found.empty()) continue;
      // Enter_New makes a fresh name entry on every search, so two parts with equal path texts get
      // different references.
      Namet::Work_Length = 0;
      Namet::Append_Text(found);
      source.Path_Name = Namet::Enter_New();
      break;
    }
  }
  Prj::Com::Units[unit] = entry;
  return Namet::Text_Of(source.Path_Name);
}

// A name given by a caller, alone and followed by a project's spec and body
// suffixes, each in the host's file-name case.
struct Searched_Names {
  std::string Given;
  std::string Extended_Spec;
  std::string Extended_Body;
};

// Example with suffixes .ads and .adb: the name a.ads gives a.ads, a.ads.ads and a.ads.adb, each
// then folded to the host's case.
Searched_Names Names_For(std::string_view name, const Prj::Project_Record& project) {
  std::string text(name);
  return {Internal::Folded(text),
          Internal::Folded(text + Namet::Text_Of(project.Naming.Spec_Suffix)),
          Internal::Folded(text + Namet::Text_Of(project.Naming.Body_Suffix))};
}

void Trace_Names(std::string_view search, std::string_view name, const Searched_Names& names) {
  if (Prj::Com::Trace_Setting != Prj::Trace_Level::HIGH) return;
  Internal::Trace_Line(Internal::Quoted(search, name));
  Internal::Trace_Line(Internal::Quoted("   Extended Spec Name = ", names.Extended_Spec));
  Internal::Trace_Line(Internal::Quoted("   Extended Body Name = ", names.Extended_Body));
}

void Trace_Comparison(Namet::Name_Ref file) {
  if (Prj::Com::Trace_Setting != Prj::Trace_Level::HIGH) return;
  Internal::Trace_Line(Internal::Quoted("   Comparing with ", Namet::Text_Of(file)));
}

// Needs no level check of its own, because Trace_Line prints only at HIGH.
void Trace_Match(bool match) { Internal::Trace_Line(match ? "   OK" : "   not good"); }

// Projects never extend in a circle, but a bad table must not hang a
// lookup: no chain is followed further than there are projects.
int32_t Chain_Limit() { return Prj::Projects.Last(); }

// What Unit_Body_File_Name found in one part, or nothing.
struct Part_Match {
  bool Found = false;
  std::string Text;
};

Part_Match Match_Part(const Prj::Com::Unit_Entry& unit, Unit_Part part, Namet::Name_Ref given,
                      Namet::Name_Ref extended, const std::string& extended_text, bool full_path) {
  const Unit_Source& source = unit.Part(part);
  Trace_Comparison(source.File_Name);
  // Unit name and file name are compared as name references. Either match returns the stored file
  // name, or the stored path when full_path is set.
  if (unit.Unit_Name == given || source.File_Name == given) {
    Trace_Match(true);
    return {true, Namet::Text_Of(full_path ? source.Path_Name : source.File_Name)};
  }
  // A match on the suffixed name returns the folded search text rather than the stored name.
  if (source.File_Name == extended) {
    Trace_Match(true);
    return {true, full_path ? Namet::Text_Of(source.Path_Name) : extended_text};
  }
  Trace_Match(false);
  return {};
}

}  // namespace

std::string Body_Path_Name_Of(int32_t unit) { return Path_Name_Of(unit, Unit_Part::BODY_PART); }

std::string Spec_Path_Name_Of(int32_t unit) { return Path_Name_Of(unit, Unit_Part::SPECIFICATION); }

std::string Unit_Body_File_Name(std::string_view name, int32_t project, bool main_project_only,
                                bool full_path) {
  // The three names are entered so that they can be compared with the table as references.
  Searched_Names names = Names_For(name, Internal::Project_At(project));
  Namet::Name_Ref given = Osint::Enter_Name(names.Given);
  Namet::Name_Ref extended_spec = Osint::Enter_Name(names.Extended_Spec);
  Namet::Name_Ref extended_body = Osint::Enter_Name(names.Extended_Body);
  Trace_Names("Looking for file name of ", name, names);
  int32_t current = project;
  // At most Chain_Limit + 1 passes are made, so a circle of extensions ends with an empty result.
  // For example, three projects give four passes.
  for (int32_t step = 0; step <= Chain_Limit(); step++) {
    // Units are scanned from last to first, and within each unit the body comes before the spec,
    // so a later unit and a body win. Example: two units named pkg give the later one's pkg_2.adb.
    for (int32_t u = Prj::Com::Units.Last(); u >= 1; u--) {
      Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
      for (Unit_Part part : {Unit_Part::BODY_PART, Unit_Part::SPECIFICATION}) {
        const Unit_Source& source = unit.Part(part);
        // With main_project_only, a pass looks only at parts of current. Each pass that finds
        // nothing moves current to its extended project.
        if (main_project_only && source.Project != current) continue;
        if (source.File_Name == Namet::Null_Name) continue;
        bool body = part == Unit_Part::BODY_PART;
        Part_Match match = Match_Part(unit, part, given, body ? extended_body : extended_spec,
                                      body ? names.Extended_Body : names.Extended_Spec, full_path);
        if (match.Found) return match.Text;
      }
    }
    // Without main_project_only, a single pass covers every project.
    if (!main_project_only) break;
    current = Prj::Projects[current].Extended_Project;
    if (!Internal::Is_Project(current)) break;
  }
  return {};
}

std::string Unit_Body_Path_Name(std::string_view name, int32_t project) {
  Searched_Names names = Names_For(name, Internal::Project_At(project));
  Trace_Names("Looking for path name of ", name, names);
  // Units before the first one whose body belongs to project are skipped. A project with no such
  // body leaves first past the top, and the result is empty.
  int32_t first = 1;
  while (first <= Prj::Com::Units.Last() &&
         Prj::Com::Units[first].Part(Unit_Part::BODY_PART).Project != project) {
    first++;
  }
  for (int32_t u = first; u <= Prj::Com::Units.Last(); u++) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    const Unit_Source& body = unit.Part(Unit_Part::BODY_PART);
    const Unit_Source& spec = unit.Part(Unit_Part::SPECIFICATION);
    // A unit whose body belongs to project is matched by its body only. Any other unit, whatever
    // its project, is matched by its spec, comparing texts with the given or suffixed spec name.
    if (body.Project == project && body.File_Name != Namet::Null_Name) {
      Trace_Comparison(body.File_Name);
      std::string file = Namet::Text_Of(body.File_Name);
      bool match = file == names.Given || file == names.Extended_Body;
      Trace_Match(match);
      // The path comes from Path_Name_Of, so it is located and stored on first demand.
      if (match) return Body_Path_Name_Of(u);
    } else if (spec.File_Name != Namet::Null_Name) {
      Trace_Comparison(spec.File_Name);
      std::string file = Namet::Text_Of(spec.File_Name);
      bool match = file == names.Given || file == names.Extended_Spec;
      Trace_Match(match);
      if (match) return Spec_Path_Name_Of(u);
    }
  }
  return {};
}

int32_t Project_Of_Source(std::string_view name, int32_t main_project) {
  Searched_Names names = Names_For(name, Internal::Project_At(main_project));
  Namet::Name_Ref given = Osint::Enter_Name(names.Given);
  Namet::Name_Ref extended_spec = Osint::Enter_Name(names.Extended_Spec);
  Namet::Name_Ref extended_body = Osint::Enter_Name(names.Extended_Body);
  int32_t result = 0;
  // Scans from the last unit down, body before spec. The first match ends the search even when its
  // project is 0, and that then gives 0.
  for (int32_t u = Prj::Com::Units.Last(); u >= 1; u--) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    const Unit_Source& body = unit.Part(Unit_Part::BODY_PART);
    const Unit_Source& spec = unit.Part(Unit_Part::SPECIFICATION);
    if (body.File_Name != Namet::Null_Name &&
        (unit.Unit_Name == given || body.File_Name == given || body.File_Name == extended_body)) {
      result = body.Project;
      break;
    }
    if (spec.File_Name != Namet::Null_Name &&
        (unit.Unit_Name == given || spec.File_Name == given || spec.File_Name == extended_spec)) {
      result = spec.Project;
      break;
    }
  }
  // Example: a body in q, with r extending q and s extending r, gives s.
  return result == 0 ? 0 : Ultimate_Extending_Project(result);
}

Source_Reference Reference_Of(std::string_view source_file_name) {
  // Traces at any level above DEFAULT, unlike the HIGH-only traces of the other lookups.
  const bool tracing = Prj::Com::Trace_Setting != Prj::Trace_Level::DEFAULT;
  if (tracing) {
    Console::Put_Text(Internal::Quoted("Getting Reference_Of (", source_file_name) + ") ... ");
  }
  // Folded once, then compared as text with both file names and path names.
  std::string wanted = Internal::Folded(source_file_name);
  auto names_it = [&wanted](const Unit_Source& source) {
    return (source.File_Name != Namet::Null_Name && Namet::Text_Of(source.File_Name) == wanted) ||
           (source.Path_Name != Namet::Null_Name && Namet::Text_Of(source.Path_Name) == wanted);
  };
  // Scans from unit 1 up, spec before body. The result pairs the ultimate extending project with
  // Reported_Path_Name, not with Path_Name.
  for (int32_t u = 1; u <= Prj::Com::Units.Last(); u++) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    for (Unit_Part part : {Unit_Part::SPECIFICATION, Unit_Part::BODY_PART}) {
      const Unit_Source& source = unit.Part(part);
      if (!names_it(source)) continue;
      if (tracing) {
        Console::Put_Text_Line(part == Unit_Part::SPECIFICATION ? "Done: Specification."
                                                                : "Done: Body.");
      }
      return {Ultimate_Extending_Project(source.Project), source.Reported_Path_Name};
    }
  }
  if (tracing) Console::Put_Text_Line("Cannot be found.");
  // When nothing is found, the result is a default reference, which the tests read as project 0
  // and Null_Name.
  return {};
}

int32_t Ultimate_Extending_Project(int32_t project) {
  // Follows Extending_Project upward for at most Chain_Limit steps, and returns an out-of-range
  // index unchanged. Example: if b extends a and c extends b, a goes to b, b goes to c, and c has
  // 0, so the result is c.
  for (int32_t step = 0; step < Chain_Limit() && Internal::Is_Project(project); step++) {
    int32_t extending = Prj::Projects[project].Extending_Project;
    if (extending == 0) break;
    project = extending;
  }
  return project;
}

void List_Sources() {
  Console::Put_Text_Line("List of Sources:");
  for (int32_t u = 1; u <= Prj::Com::Units.Last(); u++) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    Console::Put_Text_Line("   " + Namet::Text_Of(unit.Unit_Name));
    for (Unit_Part part : {Unit_Part::SPECIFICATION, Unit_Part::BODY_PART}) {
      const Unit_Source& source = unit.Part(part);
      if (source.File_Name == Namet::Null_Name) continue;
      // Project 0 prints No project. Any other index goes through Project_At, so a bad one raises
      // the internal error.
      if (source.Project == 0) {
        Console::Put_Text_Line("   No project");
      } else {
        Console::Put_Text_Line("   Project: " +
                               Namet::Text_Of(Internal::Project_At(source.Project).Path_Name));
      }
      Console::Put_Text_Line((part == Unit_Part::SPECIFICATION ? "      spec: " : "      body: ") +
                             Namet::Text_Of(source.File_Name));
    }
  }
  Console::Put_Text_Line("end of List of Sources.");
}

}  // namespace Prj::Env
