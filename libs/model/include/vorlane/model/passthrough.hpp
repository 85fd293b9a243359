#pragma once
// Package content that the model does not hold, carried from an XLSX file to the
// next one written. Shared between snapshots and never changed by the model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/rc.hpp"

namespace vorlane::model {

struct PassthroughRelationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;  // the target lies outside the package
};

struct PassthroughPart {
  std::string name;
  std::string content_type;
  std::vector<PassthroughRelationship> relationships;
  core::Rc<std::vector<std::uint8_t>> bytes;
};

struct PackagePassthrough {
  std::vector<PassthroughRelationship> relationships;
  std::vector<PassthroughPart> parts;
  std::vector<PassthroughPart> controls;
  std::vector<PassthroughPart> embedded_objects;
  std::optional<PassthroughPart> drawing;
};

using PassthroughRc = core::Rc<PackagePassthrough>;

}  // namespace vorlane::model
