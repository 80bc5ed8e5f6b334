// Settings shared by the project side and the hash of project names.
#include "prj_com.h"

#include <string>

#include "osint.h"

namespace Prj::Com {

Failure_Procedure Failure_Hook = &Osint::Stop_With_Message;
Prj::Trace_Level Trace_Setting = Prj::Trace_Level::DEFAULT;

int32_t Name_Hash(Namet::Name_Ref name) {
  uint32_t hash = 0;
  for (char c : Namet::View_Of(name)) {
    hash = ((hash << 1) | (hash >> 31)) + static_cast<unsigned char>(c);
  }
  return static_cast<int32_t>(hash % Name_Hash_Buckets);
}

void Start_Up_Data() {
  Failure_Hook = &Osint::Stop_With_Message;
  Trace_Setting = Prj::Trace_Level::DEFAULT;
  Start_Up_Units();
}

}  // namespace Prj::Com
