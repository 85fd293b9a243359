#include "conditional_stream.hpp"

#include <string_view>
#include <vector>

#include "vorlane/functions/cell_area.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {

bool accepts_cell_area(const FunctionSpec& spec, std::size_t position) noexcept {
  static constexpr std::string_view kNames[] = {"SUMIF",      "SUMIFS", "COUNTIF", "COUNTIFS",
                                                "AVERAGEIF",  "AVERAGEIFS", "MAXIFS", "MINIFS"};
  bool known = false;
  for (std::string_view n : kNames) known = known || spec.name == n;
  if (!known || spec.arg_kinds.empty()) return false;
  std::uint8_t kind = position < spec.arg_kinds.size() ? spec.arg_kinds[position] : spec.arg_kinds.back();
  return kind == 0;
}

namespace math {

using core::CellError;
using core::Value;

namespace {

// One range argument: an area walked through the evaluator, or a value (an
// array, or a single value as 1x1). Holds its data by shared handle, so it
// can be moved freely.
class Block {
 public:
  Block(const CallArg& arg, CellArea* area) : area_(area) {
    if (area_) {
      rows_ = area_->rows();
      cols_ = area_->cols();
    } else {
      set_value(arg.value);
    }
  }

  std::uint64_t rows() const { return rows_; }
  std::uint64_t cols() const { return cols_; }

  Value at(std::uint64_t r, std::uint64_t c) const {
    if (r >= rows_ || c >= cols_) return Value();
    if (area_) return area_->value_at(r, c);
    return cell(r, c);
  }

  // Calls f(row, col, value) for every non-Empty cell in row order until f answers false.
  template <class F>
  void for_each_nonempty(F&& f) {
    if (area_) {
      auto visit = [&](std::uint64_t r, std::uint64_t c, const Value& v) { return v.is_empty() || f(r, c, v); };
      if (area_->for_each_stored(visit)) return;
      // The walk was declined: read the area whole, once.
      set_value(area_->read());
      area_ = nullptr;
    }
    for (std::uint64_t r = 0; r < rows_; ++r)
      for (std::uint64_t c = 0; c < cols_; ++c) {
        const Value& v = cell(r, c);
        if (!v.is_empty() && !f(r, c, v)) return;
      }
  }

 private:
  CellArea* area_ = nullptr;
  Value value_;  // an Array, or the single value
  std::uint64_t rows_ = 1, cols_ = 1;

  void set_value(const Value& v) {
    value_ = v;
    if (v.is_array()) {
      rows_ = v.as_array().rows;
      cols_ = v.as_array().cols;
    } else {
      rows_ = cols_ = 1;
    }
  }

  const Value& cell(std::uint64_t r, std::uint64_t c) const {
    static const Value kEmpty;
    if (!value_.is_array()) return r == 0 && c == 0 ? value_ : kEmpty;
    const core::Array& a = value_.as_array();
    std::uint64_t i = r * a.cols + c;
    return i < a.data.size() ? a.data[i] : kEmpty;
  }
};

struct Pair {
  Block block;
  Criterion criterion;
};

// The (criteria range, criterion) pairs from `first` on, checked as the mask
// of the conditional cores checks them: their count, then per pair its shape
// and its criterion.
FnExpected<std::vector<Pair>> read_pairs(std::span<const CallArg> args, FunctionContext& ctx, std::size_t first,
                                         std::uint64_t rows, std::uint64_t cols) {
  if (args.size() <= first || (args.size() - first) % 2 != 0) return std::unexpected(CellError::Value);
  const bool strict = args.size() - first == 2;
  std::vector<Pair> pairs;
  pairs.reserve((args.size() - first) / 2);
  for (std::size_t k = first; k + 1 < args.size(); k += 2) {
    Block b(args[k], ctx.arg_area(k));
    if (b.rows() != rows || b.cols() != cols) return std::unexpected(CellError::Value);
    Criterion c;
    if (strict) {
      auto parsed = parse_criterion(args[k + 1].value);
      if (!parsed) return std::unexpected(parsed.error());
      c = std::move(*parsed);
    } else {
      c = criterion_from_value(args[k + 1].value);
    }
    pairs.push_back({std::move(b), std::move(c)});
  }
  return pairs;
}

bool all_match(const std::vector<Pair>& pairs, std::uint64_t r, std::uint64_t c, std::size_t skip = SIZE_MAX) {
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (i != skip && !criterion_matches(pairs[i].criterion, pairs[i].block.at(r, c))) return false;
  return true;
}

bool any_area(std::span<const CallArg> args, FunctionContext& ctx, bool (*position)(std::size_t)) {
  for (std::size_t i = 0; i < args.size(); ++i)
    if (position(i) && ctx.arg_area(i)) return true;
  return false;
}

}  // namespace

std::optional<FnExpected<Selection>> streamed_sumif(std::span<const CallArg> args, FunctionContext& ctx) {
  if (!any_area(args, ctx, [](std::size_t i) { return i == 0 || i == 2; })) return std::nullopt;
  if (args.size() < 2) return std::unexpected(CellError::Value);
  Block criteria(args[0], ctx.arg_area(0));
  auto criterion = parse_criterion(args[1].value);
  if (!criterion) return std::unexpected(criterion.error());
  const bool own_values = !(args.size() >= 3 && !(args[2].value.is_empty() && !args[2].from_reference));

  Selection sel;
  std::optional<CellError> error;
  auto take = [&](const Value& v) {
    if (v.is_number()) {
      sel.add(v.as_number());
      return true;
    }
    error = v.as_error();
    return false;
  };
  if (own_values) {
    criteria.for_each_nonempty([&](std::uint64_t, std::uint64_t, const Value& v) {
      if (!(v.is_number() || v.is_error()) || !criterion_matches(*criterion, v)) return true;
      return take(v);
    });
  } else if (!criterion_matches(*criterion, Value())) {
    // Only stored criteria cells can match: they drive the walk, and the
    // values cell beside each match is looked up.
    Block values(args[2], ctx.arg_area(2));
    criteria.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value& v) {
      if (r >= values.rows() || c >= values.cols() || !criterion_matches(*criterion, v)) return true;
      Value x = values.at(r, c);
      if (!(x.is_number() || x.is_error())) return true;
      return take(x);
    });
  } else {
    // Blanks match too: only numbers and errors of the values block can be
    // selected, so its stored cells drive the walk.
    Block values(args[2], ctx.arg_area(2));
    values.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value& v) {
      if (!(v.is_number() || v.is_error())) return true;
      if (r >= criteria.rows() || c >= criteria.cols()) return true;
      if (!criterion_matches(*criterion, criteria.at(r, c))) return true;
      return take(v);
    });
  }
  if (error) return std::unexpected(*error);
  return sel;
}

std::optional<FnExpected<Selection>> streamed_ifs(std::span<const CallArg> args, FunctionContext& ctx) {
  if (!any_area(args, ctx, [](std::size_t i) { return i == 0 || i % 2 == 1; })) return std::nullopt;
  if (args.empty()) return std::unexpected(CellError::Value);
  Block target(args[0], ctx.arg_area(0));
  auto pairs = read_pairs(args, ctx, 1, target.rows(), target.cols());
  if (!pairs) return std::unexpected(pairs.error());
  Selection sel;
  std::optional<CellError> error;
  auto take = [&](const Value& v) {
    if (v.is_error()) {
      error = v.as_error();
      return false;
    }
    sel.add(v.as_number());
    return true;
  };
  // A condition that refuses blanks passes only stored cells of its range:
  // that range drives the walk, and the target and other ranges are looked up
  // at its matches. Otherwise the target's stored cells drive it.
  for (std::size_t k = 0; k < pairs->size(); ++k) {
    Pair& driver = (*pairs)[k];
    if (criterion_matches(driver.criterion, Value())) continue;
    driver.block.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value& v) {
      if (!criterion_matches(driver.criterion, v) || !all_match(*pairs, r, c, k)) return true;
      Value x = target.at(r, c);
      if (!(x.is_number() || x.is_error())) return true;
      return take(x);
    });
    if (error) return std::unexpected(*error);
    return sel;
  }
  target.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value& v) {
    if (!(v.is_number() || v.is_error()) || !all_match(*pairs, r, c)) return true;
    return take(v);
  });
  if (error) return std::unexpected(*error);
  return sel;
}

std::optional<FnExpected<double>> streamed_countif(std::span<const CallArg> args, FunctionContext& ctx) {
  if (!ctx.arg_area(0)) return std::nullopt;
  if (args.size() < 2) return std::unexpected(CellError::Value);
  auto criterion = parse_criterion(args[1].value);
  if (!criterion) return std::unexpected(criterion.error());
  Block range(args[0], ctx.arg_area(0));
  double stored = 0, count = 0;
  range.for_each_nonempty([&](std::uint64_t, std::uint64_t, const Value& v) {
    ++stored;
    if (criterion_matches(*criterion, v)) ++count;
    return true;
  });
  // Every position without a value is a blank.
  if (criterion_matches(*criterion, Value()))
    count += static_cast<double>(range.rows()) * static_cast<double>(range.cols()) - stored;
  return count;
}

std::optional<FnExpected<double>> streamed_countifs(std::span<const CallArg> args, FunctionContext& ctx) {
  if (!any_area(args, ctx, [](std::size_t i) { return i % 2 == 0; })) return std::nullopt;
  if (args.empty()) return std::unexpected(CellError::Value);
  std::uint64_t rows, cols;
  {
    Block shape(args[0], ctx.arg_area(0));
    rows = shape.rows();
    cols = shape.cols();
  }
  auto pairs = read_pairs(args, ctx, 0, rows, cols);
  if (!pairs) return std::unexpected(pairs.error());
  // A condition that refuses blanks only passes stored cells: walk its range.
  for (std::size_t k = 0; k < pairs->size(); ++k) {
    if (criterion_matches((*pairs)[k].criterion, Value())) continue;
    double count = 0;
    (*pairs)[k].block.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value& v) {
      if (criterion_matches((*pairs)[k].criterion, v) && all_match(*pairs, r, c, k)) ++count;
      return true;
    });
    return count;
  }
  // Every condition passes blanks: count the positions where one fails. Such
  // a position holds a value in some range; it is judged from the first one.
  double failing = 0;
  for (std::size_t k = 0; k < pairs->size(); ++k) {
    (*pairs)[k].block.for_each_nonempty([&](std::uint64_t r, std::uint64_t c, const Value&) {
      for (std::size_t j = 0; j < k; ++j)
        if (!(*pairs)[j].block.at(r, c).is_empty()) return true;
      if (!all_match(*pairs, r, c)) ++failing;
      return true;
    });
  }
  return static_cast<double>(rows) * static_cast<double>(cols) - failing;
}

}  // namespace math
}  // namespace vorlane::functions
