#include "vorlane/mcp/validate.hpp"

#include <fmt/format.h>

#include "vorlane/mcp/catalogue.hpp"

namespace vorlane::mcp {
namespace {

const Json* member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Numbers compare only within the kind they were read as: 2 and 2.0 differ.
bool values_equal(const Json& a, const Json& b) {
  // Non-negative integers may be held signed or unsigned; both are integers.
  if (a.is_number_integer() && b.is_number_integer()) return a == b;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!values_equal(a[i], b[i])) return false;
      }
      return true;
    }
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
        if (it.key() != jt.key() || !values_equal(it.value(), jt.value())) return false;
      }
      return true;
    }
    default: return a == b;
  }
}

bool in_enum(const Json& list, const Json& value) {
  for (const Json& e : list) {
    if (values_equal(e, value)) return true;
  }
  return false;
}

bool type_holds(const Json& type, const Json& value) {
  if (type.is_string()) return type_matches(type.get_ref<const std::string&>(), value);
  for (const Json& t : type) {
    if (t.is_string() && type_matches(t.get_ref<const std::string&>(), value)) return true;
  }
  return false;
}

}  // namespace

bool type_matches(std::string_view type, const Json& value) {
  if (type == "null") return value.is_null();
  if (type == "boolean") return value.is_boolean();
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "string") return value.is_string();
  if (type == "array") return value.is_array();
  if (type == "object") return value.is_object();
  return true;
}

bool schema_matches(const Json& schema, const Json& value) {
  if (const Json* type = member(schema, "type"); type && type->is_string()) {
    if (!type_matches(type->get_ref<const std::string&>(), value)) return false;
  }
  if (const Json* list = member(schema, "enum"); list && list->is_array()) {
    if (list->empty() || !in_enum(*list, value)) return false;
  }
  if (const Json* alternatives = member(schema, "oneOf"); alternatives && alternatives->is_array()) {
    bool any = false;
    for (const Json& alt : *alternatives) {
      if (schema_matches(alt, value)) {
        any = true;
        break;
      }
    }
    if (!any) return false;
  }
  if (value.is_object()) {
    if (const Json* required = member(schema, "required"); required && required->is_array()) {
      for (const Json& name : *required) {
        if (!name.is_string()) continue;
        const Json* m = member(value, name.get_ref<const std::string&>());
        if (!m || m->is_null()) return false;
      }
    }
    if (const Json* properties = member(schema, "properties"); properties && properties->is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        const Json* p = member(*properties, it.key());
        if (!p) return false;
        if (!it.value().is_null() && !schema_matches(*p, it.value())) return false;
      }
    }
  }
  if (value.is_array()) {
    const Json* items = member(schema, "items");
    if (items) {
      for (const Json& e : value) {
        if (!schema_matches(*items, e)) return false;
      }
    }
  }
  return true;
}

std::expected<void, std::string> validate_arguments(std::string_view tool, const Json& arguments) {
  const Json* entry = nullptr;
  for (const Json& t : tool_catalogue()) {
    if (t["name"].get_ref<const std::string&>() == tool) {
      entry = &t;
      break;
    }
  }
  if (!entry) return std::unexpected(fmt::format("unknown tool `{}`", tool));
  const Json& schema = (*entry)["inputSchema"];
  if (!arguments.is_object()) return std::unexpected(std::string("tool arguments must be an object"));

  if (const Json* required = member(schema, "required"); required && required->is_array()) {
    for (const Json& name : *required) {
      if (!name.is_string()) continue;
      const Json* m = member(arguments, name.get_ref<const std::string&>());
      if (!m || m->is_null()) {
        return std::unexpected(fmt::format("{}: missing required argument `{}`", tool, name.get_ref<const std::string&>()));
      }
    }
  }

  const Json* properties = member(schema, "properties");
  for (auto it = arguments.begin(); it != arguments.end(); ++it) {
    const std::string& name = it.key();
    const Json& value = it.value();
    const Json* p = properties && properties->is_object() ? member(*properties, name) : nullptr;
    if (!p) return std::unexpected(fmt::format("{}: unknown argument `{}`", tool, name));
    if (const Json* type = member(*p, "type"); type && (type->is_string() || type->is_array())) {
      if (!type_holds(*type, value)) {
        return std::unexpected(
            fmt::format("{}: argument `{}` must be of type {}", tool, name, json_compact_text(*type)));
      }
    }
    if (const Json* list = member(*p, "enum"); list && list->is_array()) {
      if (!in_enum(*list, value)) {
        return std::unexpected(fmt::format("{}: `{}` must be one of {}", tool, name, json_compact_text(*list)));
      }
    }
    const Json* items = member(*p, "items");
    const bool alternatives = (member(*p, "oneOf") && (*p)["oneOf"].is_array()) ||
                              (items && items->is_object() && member(*items, "oneOf") && (*items)["oneOf"].is_array());
    if (alternatives && !schema_matches(*p, value)) {
      const Json* description = member(*p, "description");
      return std::unexpected(fmt::format("{}: argument `{}` does not match the schema: {}", tool, name,
                                         json_compact_text(description ? *description : Json(nullptr))));
    }
  }
  return {};
}

}  // namespace vorlane::mcp

