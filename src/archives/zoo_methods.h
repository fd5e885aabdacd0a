// The packing methods of ZOO members we expand: one switch, so that each
// method is a case of its own.
#pragma once

#include "archives/zoo_archive.h"
#include "archives/zoo_lzw.h"

namespace orbidex {

// Expands the member's data to sink, checking its size and CRC-16;
// kUnknownMethod for a method with no case here.
ZooExpansion ExpandZooMember(const ReadAt& read, const ZooMemberInfo& member, const ByteSink& sink);

}  // namespace orbidex
