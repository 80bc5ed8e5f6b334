// Configuration-pragmas files (one block of file-name pragmas per naming
// scheme of a project's reach, and one pragma per unit part that needs it)
// and mapping files (unit, file name and path of each unit part).
#include <string>
#include <vector>

#include "console.h"
#include "options.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_env_internal.h"

namespace Prj::Env {

namespace {

using Prj::Com::Unit_Part;

constexpr std::string_view Pragma_Start = "pragma Source_File_Name_Project";

// Written when a file would otherwise be empty: the standard scheme.
constexpr std::string_view Fixed_Lines[] = {
    "pragma Source_File_Name_Project",
    "   (Spec_File_Name  => \"*.ads\",",
    "    Dot_Replacement => \"-\",",
    "    Casing          => lowercase);",
    "pragma Source_File_Name_Project",
    "   (Body_File_Name  => \"*.adb\",",
    "    Dot_Replacement => \"-\",",
    "    Casing          => lowercase);",
};

// The configuration-pragmas file being made: opened on the first text, and
// the head of the list (in Prj::Project_Lists) of the projects checked.
struct Config_File {
  // Stays -1 until Open_Config_File succeeds, and every write goes to this descriptor.
  int Descriptor = -1;
  Namet::Name_Ref Name = Namet::Null_Name;
  bool Is_Open = false;
  // Index of the newest cell of the visited list in Prj::Project_Lists. The link 0 ends the list,
  // so 0 here means no project has been checked yet.
  int32_t Visited = 0;
};

// State for one Make_Config_Pragmas_File call, which resets it before doing anything else.
Config_File Config;

// Opens the file only when the first text is written, so a run that writes nothing can fall back
// to Fixed_Lines. Later calls return at once. A failed creation goes to the failure hook, which
// the tests expect to end the process with code 4.
void Open_Config_File() {
  if (Config.Is_Open) return;
  Temp_Files::Temp_File file = Temp_Files::Create_In_Temp_Dir();
  if (file.Descriptor < 0) {
    Prj::Com::Failure_Hook("unable to create temporary configuration pragmas file", "", "");
    return;
  }
  Config.Descriptor = file.Descriptor;
  Config.Name = file.Name;
  Config.Is_Open = true;
  if (Options::Settings.Verbose) {
    Console::Put_Text_Line(Internal::Quoted("Creating temp file ", Namet::Text_Of(file.Name)));
  }
}

// Writes a fragment with no newline and echoes it only at HIGH tracing. This lets Put_Unit_Pragma
// build one line from pieces and finish it with Put_Config_Line.
void Put_Config_Text(std::string_view text) {
  Internal::Write_Checked(Config.Descriptor, text, "Disk full");
  if (Prj::Com::Trace_Setting == Prj::Trace_Level::HIGH) Console::Put_Text(text);
}

// Adds the newline before the single write, while the trace gets the text without it.
void Put_Config_Line(std::string_view text) {
  std::string line(text);
  line += '\n';
  Internal::Write_Checked(Config.Descriptor, line, "Disk full");
  Internal::Trace_Line(text);
}

// One pragma for one suffix of the scheme.
void Put_Scheme_Pragma(std::string_view kind, std::string_view suffix,
                       const Prj::Naming_Record& scheme) {
  Put_Config_Line(Pragma_Start);
  // Example: kind Spec_File_Name with suffix .1.ada gives   (Spec_File_Name  => "*.1.ada",. The
  // two spaces after the kind are kept for Subunit_File_Name too.
  Put_Config_Line("  (" + std::string(kind) + "  => \"*" + std::string(suffix) + "\",");
  Put_Config_Line("   Casing          => " + Prj::Casing_Image(scheme.Casing) + ",");
  Put_Config_Line("   Dot_Replacement => \"" + Namet::Text_Of(scheme.Dot_Replacement) + "\");");
}

void Put_Scheme_Block(const Prj::Naming_Record& scheme) {
  Put_Scheme_Pragma("Spec_File_Name", Namet::Text_Of(scheme.Spec_Suffix), scheme);
  Put_Scheme_Pragma("Body_File_Name", Namet::Text_Of(scheme.Body_Suffix), scheme);
  if (scheme.Body_Suffix != scheme.Separate_Suffix) {
    Put_Scheme_Pragma("Subunit_File_Name", Namet::Text_Of(scheme.Separate_Suffix), scheme);
  }
}

void Put_Unit_Pragma(Namet::Name_Ref unit, Namet::Name_Ref file, Unit_Part part) {
  Open_Config_File();
  Put_Config_Text("pragma Source_File_Name_Project (");
  Put_Config_Text(Namet::Text_Of(unit));
  Put_Config_Text(part == Unit_Part::SPECIFICATION ? ", Spec_File_Name => \""
                                                   : ", Body_File_Name => \"");
  Put_Config_Text(Namet::Text_Of(file));
  Put_Config_Line("\");");
}

// Linear walk from Config.Visited along the Next links until the link 0.
bool Is_Visited(int32_t project) {
  for (int32_t l = Config.Visited; l != 0; l = Prj::Project_Lists[l].Next) {
    if (Prj::Project_Lists[l].Project == project) return true;
  }
  return false;
}

// One project of the walk: a naming scheme not written yet gets its block.
bool Check_Naming_Scheme_Of(int32_t project) {
  if (Prj::Com::Trace_Setting == Prj::Trace_Level::HIGH) {
    Internal::Trace_Line(
        Internal::Quoted("Checking project file ", Namet::Text_Of(Prj::Projects[project].Name)) +
        ".");
  }
  // Returning false tells Walk_Reach not to follow this project's reach again, which ends cycles
  // among imports.
  if (Is_Visited(project)) return false;
  // The new cell goes to the head of the list and grows the shared Prj::Project_Lists table by one
  // cell per project visited.
  Prj::Project_Lists.Add_Item(Prj::Project_List_Cell{.Project = project, .Next = Config.Visited});
  Config.Visited = Prj::Project_Lists.Last();
  Prj::Naming_Record scheme = Prj::Projects[project].Naming;
  // A scheme equal to slot 1 (the standard one) or to any scheme written earlier returns true, so
  // the walk goes on, but it adds no block.
  for (int32_t n = 1; n <= Namings.Last(); n++) {
    if (Prj::Naming_Equal(scheme, Namings[n])) return true;
  }
  Namings.Add_Item(scheme);
  Open_Config_File();
  Put_Scheme_Block(scheme);
  return true;
}

void Check_Naming_Schemes(int32_t project) {
  // With true, each project is followed by its extended project and then its imports, so blocks
  // appear in that order.
  Internal::Walk_Reach(project, true, Check_Naming_Scheme_Of);
}

// Ends the Namet work buffer with a newline, then writes characters 1 .. Work_Length of it,
// because the buffer is read from index 1.
void Put_Mapping_Line(int descriptor) {
  Namet::Append_Char('\n');
  Internal::Write_Checked(descriptor,
                          std::string_view(&Namet::Work_Buffer[1], size_t(Namet::Work_Length)),
                          "Disk full");
}

// Three lines: unit%s or unit%b, the file name, the path.
void Put_Mapping_Entry(int descriptor, Namet::Name_Ref unit, const Prj::Com::Unit_Source& source,
                       Unit_Part part) {
  // Each of the three lines is loaded afresh into the shared work buffer. Example: unit one with
  // spec one.ads at /s/one.ads gives the lines one%s, one.ads and /s/one.ads.
  Namet::Load_Buffer(unit);
  Namet::Append_Char('%');
  Namet::Append_Char(part == Unit_Part::SPECIFICATION ? 's' : 'b');
  Put_Mapping_Line(descriptor);
  Namet::Load_Buffer(source.File_Name);
  Put_Mapping_Line(descriptor);
  Namet::Load_Buffer(source.Path_Name);
  Put_Mapping_Line(descriptor);
}

}  // namespace

void Make_Config_Pragmas_File(int32_t project, int32_t /*second_project*/, bool /*flag*/) {
  // Reset comes first, so the file state and visited list of an earlier call never carry over,
  // even when the early return below is taken.
  Config = Config_File{};
  // A project already checked keeps its first file, and nothing is created or written.
  if (Internal::Project_At(project).Config_Checked) return;
  // Slot 1 holds the standard scheme, so that projects following it need
  // no block of their own.
  Namings.Set_Top(0);
  Namings.Add_Item(Prj::Default_Ada_Naming());
  Check_Naming_Schemes(project);
  for (int32_t u = 1; u <= Prj::Com::Units.Last(); u++) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    for (Unit_Part part : {Unit_Part::SPECIFICATION, Unit_Part::BODY_PART}) {
      if (unit.Part(part).Needs_Pragma)
        Put_Unit_Pragma(unit.Unit_Name, unit.Part(part).File_Name, part);
    }
  }
  // If nothing was written, the file was never opened. The standard scheme is then written, so the
  // file is never empty.
  if (!Config.Is_Open) {
    Open_Config_File();
    for (std::string_view line : Fixed_Lines) Put_Config_Line(line);
  }
  Internal::Close_Checked(Config.Descriptor);
  if (Options::Settings.Verbose) {
    Console::Put_Text_Line(
        Internal::Quoted("Closing configuration file ", Namet::Text_Of(Config.Name)));
  }
  // Only the given project is marked, not the other projects its walk visited.
  Prj::Project_Record& record = Prj::Projects[project];
  record.Config_File_Name = Config.Name;
  record.Config_File_Is_Temporary = true;
  record.Config_Checked = true;
}

Namet::Name_Ref Make_Mapping_File(int32_t project) {
  // Called only for its index check, so a bad project raises the internal error before any file is
  // made.
  Internal::Project_At(project);
  // Indexed by project number, 0 .. top of Prj::Projects. The visitor marks each project once and
  // returns false on a repeat, so cycles end.
  std::vector<bool> reachable(size_t(Prj::Projects.Last()) + 1, false);
  Internal::Walk_Reach(project, false, [&reachable](int32_t p) {
    if (reachable[size_t(p)]) return false;
    reachable[size_t(p)] = true;
    return true;
  });
  Temp_Files::Temp_File file = Temp_Files::Create_In_Temp_Dir();
  if (file.Descriptor < 0) {
    Prj::Com::Failure_Hook("unable to create temporary mapping file", "", "");
    return Namet::Null_Name;
  }
  if (Options::Settings.Verbose) {
    Console::Put_Text_Line(
        Internal::Quoted("Creating temp mapping file ", Namet::Text_Of(file.Name)));
  }
  // When Write_Mapping_Entries is false, the file is still created and named but stays empty.
  for (int32_t u = 1; Write_Mapping_Entries && u <= Prj::Com::Units.Last(); u++) {
    Prj::Com::Unit_Entry unit = Prj::Com::Units[u];
    // Units without a name are left out of the mapping.
    if (unit.Unit_Name == Namet::Null_Name) continue;
    for (Unit_Part part : {Unit_Part::SPECIFICATION, Unit_Part::BODY_PART}) {
      const Prj::Com::Unit_Source& source = unit.Part(part);
      // A part is listed only if it has a file name and its project is a valid index inside the
      // reach. Parts with project 0 are dropped.
      if (source.File_Name != Namet::Null_Name && Internal::Is_Project(source.Project) &&
          reachable[size_t(source.Project)]) {
        Put_Mapping_Entry(file.Descriptor, unit.Unit_Name, source, part);
      }
    }
  }
  Internal::Close_Checked(file.Descriptor);
  // Each call makes a new temporary file and hands its name to the caller.
  return file.Name;
}

// Nothing in this file sets the flag back, so every later mapping file is empty.
void Start_Mapping_Files_Empty() { Write_Mapping_Entries = false; }

}  // namespace Prj::Env
