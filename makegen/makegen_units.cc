// The units of this folder started in dependency order, after the parser's
// units.
#include "makegen_units.h"

#include "bld.h"
#include "makefile_writer.h"
#include "parser_units.h"

namespace Makegen_Units {

void Start_Up() {
  Parser_Units::Start_Up();
  Makefile_Writer::Initialize();
  Bld::Start_Up();
}

}  // namespace Makegen_Units
