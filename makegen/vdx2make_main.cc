// Entry of vdx2make: every unit's start-up in dependency order, then the
// generator, inside the one top-level catch.
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "bld.h"
#include "char_sets.h"
#include "console.h"
#include "err_vars.h"
#include "fmap.h"
#include "erroutc.h"
#include "host_params.h"
#include "makefile_writer.h"
#include "namet.h"
#include "options.h"
#include "osint.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "snames.h"
#include "stringt.h"
#include "targparm.h"
#include "temp_files.h"
#include "tokens.h"
#include "tree_io.h"
#include "types.h"
#include "uintp.h"
#include "urealp.h"

namespace {

void Start_Up_Units() {
  Console::Start_Up();
  Types::Start_Up_Data();
  Host_Params::Start_Up();
  Options::Start_Up_Data();
  Char_Sets::Start_Up();
  Namet::Start_Up_Data();
  Snames::Start_Up();
  Stringt::Start_Up_Data();
  Uintp::Start_Up_Data();
  Uintp::Set_Up();
  Uintp::Start_Up();
  Urealp::Start_Up();
  Urealp::Set_Up();
  Tree_IO::Start_Up_Data();
  Osint::Start_Up_Data();
  Osint::Start_Up();
  Sinput::Start_Up();
  Tokens::Start_Up();
  Err_Vars::Start_Up_Data();
  Erroutc::Start_Up();
  Targparm::Start_Up_Data();
  Targparm::Start_Up();
  Fmap::Start_Up();
  Temp_Files::Start_Up();
  Project_Source_Input::Start_Up();
  Project_Scanner::Start_Up();
  Prj::Com::Start_Up_Data();
  Prj::Start_Up_Data();
  Prj::Attr::Start_Up_Data();
  Prj::Env::Start_Up();
  Prj::Tree::Start_Up_Data();
  Prj::Strt::Start_Up();
  Prj::Part::Start_Up();
  Makefile_Writer::Initialize();
  Bld::Start_Up();
}

// An error that nothing else handled ends the run with status 1 and a
// report that names it.
[[noreturn]] void Stop_Unhandled(std::string_view name, std::string_view message) {
  Console::Use_Error_Stream();
  Osint::Put_Tool_Name();
  Console::Put_Text(": unhandled error ");
  Console::Put_Text(name);
  if (!message.empty()) {
    Console::Put_Text(": ");
    Console::Put_Text(message);
  }
  Console::End_Line();
  Osint::Exit_With_Code(Osint::Exit_Code::E_NO_COMPILE);
}

void Vdx2make_Main(const std::vector<std::string_view>& arguments) {
  Bld::Generate_Makefiles(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Start_Up_Units();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Vdx2make_Main(arguments);
    Console::Flush_Line();
    return 0;
  } catch (const Types::Unrecoverable_Error& error) {
    Stop_Unhandled(Types::Unrecoverable_Error::Full_Name, error.Message);
  } catch (const Types::Internal_Error& error) {
    Stop_Unhandled(Types::Internal_Error::Full_Name, error.Message);
  } catch (const std::bad_alloc& error) {
    Stop_Unhandled("STORAGE_ERROR", error.what());
  } catch (const std::exception& error) {
    Stop_Unhandled("UNEXPECTED_ERROR", error.what());
  } catch (...) {
    Stop_Unhandled("UNKNOWN_ERROR", "");
  }
}
