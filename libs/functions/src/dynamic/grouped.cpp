// GROUPBY and PIVOTBY.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "dynamic_args.hpp"
#include "dynamic_functions.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions::dynamic {

namespace {

const Value kTotal = Value::text("Total");

// The key list of row u: that row of the field array, all its columns.
std::vector<Value> row_key(const Array& fields, std::uint64_t u) {
  auto first = fields.data.begin() + static_cast<std::ptrdiff_t>(u * fields.cols);
  return {first, first + static_cast<std::ptrdiff_t>(fields.cols)};
}

// Column j of the values over the given rows, for one aggregate.
Value aggregate_rows(AggregationKind kind, const Array& values, std::uint64_t j,
                     const std::vector<std::uint64_t>& rows, std::vector<Value>& scratch) {
  scratch.clear();
  for (std::uint64_t u : rows) scratch.push_back(values.at(u, j));
  return aggregate_values(kind, scratch);
}

// The field_headers, total-depth and sort-order style of option: absent, or a
// checked whole number.
FnExpected<std::optional<std::int64_t>> option(Args args, std::size_t i) { return arg_optional_whole(args, i); }

// Rows of the included rows grouped by the identity text of their keys.
struct Groups {
  std::vector<std::vector<Value>> keys;                  // per included row
  std::unordered_map<std::string, std::vector<std::uint64_t>> rows;  // by key text
};

Groups gather(const Array& fields, const std::vector<std::uint64_t>& included) {
  Groups g;
  g.keys.reserve(included.size());
  g.rows.reserve(included.size());
  for (std::uint64_t u : included) {
    g.keys.push_back(row_key(fields, u));
    g.rows[group_key_text(g.keys.back())].push_back(u);
  }
  return g;
}

}  // namespace

Value fn_groupby(Args args, FunctionContext&) {
  if (args.size() < 3) return Value::error(CellError::Value);
  auto fields = array_arg(args[0]);
  if (!fields) return result_to_value(fields.error());
  auto values = array_arg(args[1]);
  if (!values) return result_to_value(values.error());
  auto kind = aggregation_from_value(args[2]);
  if (!kind) return result_to_value(kind.error());
  auto headers = option(args, 3);
  if (!headers) return result_to_value(headers.error());
  auto total_depth = option(args, 4);
  if (!total_depth) return result_to_value(total_depth.error());
  auto sort_order = option(args, 5);
  if (!sort_order) return result_to_value(sort_order.error());
  auto filter = arg_optional_array(args, 6);
  if (!filter) return result_to_value(filter.error());

  const Array& rf = **fields;
  const Array& vals = **values;
  const core::Array* key_fields[] = {&rf};
  auto input = prepare_grouping(key_fields, vals, headers->has_value(), headers->value_or(0),
                                *filter ? &***filter : nullptr);
  if (!input) return result_to_value(input.error());

  const std::uint64_t k = rf.cols, m = vals.cols;
  const std::int64_t depth = total_depth->value_or(1);
  const std::int64_t order = sort_order->value_or(1);
  const std::uint64_t order_abs = static_cast<std::uint64_t>(order < 0 ? -order : order);

  Groups groups = gather(rf, input->included_rows);
  auto distinct = distinct_sorted_keys(groups.keys, order_abs <= k ? order : 0);

  std::vector<Value> scratch;
  std::vector<std::vector<Value>> data;
  data.reserve(distinct.size());
  for (auto& key : distinct) {
    const auto& rows = groups.rows[group_key_text(key)];
    std::vector<Value> row = std::move(key);
    for (std::uint64_t j = 0; j < m; ++j) row.push_back(aggregate_rows(*kind, vals, j, rows, scratch));
    data.push_back(std::move(row));
  }
  if (order_abs > k) {
    // Ordering by an aggregate column; a column beyond the row compares as blank everywhere.
    const std::uint64_t col = order_abs - 1;
    const int dir = order > 0 ? 1 : -1;
    const Value blank;
    std::stable_sort(data.begin(), data.end(), [&](const auto& a, const auto& b) {
      const Value& x = col < a.size() ? a[col] : blank;
      const Value& y = col < b.size() ? b[col] : blank;
      return compare_sort_key(x, y, dir) == core::Ordering::Less;
    });
  }

  std::vector<std::vector<Value>> out;
  out.reserve(data.size() + 2);
  if (input->show_headers) {
    std::vector<Value> header = input->key_labels;
    header.insert(header.end(), input->value_labels.begin(), input->value_labels.end());
    out.push_back(std::move(header));
  }
  auto total_row = [&] {
    std::vector<Value> row(k, Value());
    row[0] = kTotal;
    for (std::uint64_t j = 0; j < m; ++j) row.push_back(aggregate_rows(*kind, vals, j, input->included_rows, scratch));
    return row;
  };
  if (depth < 0) out.push_back(total_row());
  for (auto& row : data) out.push_back(std::move(row));
  if (depth > 0) out.push_back(total_row());
  return result_to_value(rows_to_array(std::move(out), Value()));
}

Value fn_pivotby(Args args, FunctionContext&) {
  if (args.size() < 4) return Value::error(CellError::Value);
  auto row_fields = array_arg(args[0]);
  if (!row_fields) return result_to_value(row_fields.error());
  auto col_fields = array_arg(args[1]);
  if (!col_fields) return result_to_value(col_fields.error());
  auto values = array_arg(args[2]);
  if (!values) return result_to_value(values.error());
  auto kind = aggregation_from_value(args[3]);
  if (!kind) return result_to_value(kind.error());
  auto headers = option(args, 4);
  if (!headers) return result_to_value(headers.error());
  auto row_depth_arg = option(args, 5);
  if (!row_depth_arg) return result_to_value(row_depth_arg.error());
  auto row_order_arg = option(args, 6);
  if (!row_order_arg) return result_to_value(row_order_arg.error());
  auto col_depth_arg = option(args, 7);
  if (!col_depth_arg) return result_to_value(col_depth_arg.error());
  auto col_order_arg = option(args, 8);
  if (!col_order_arg) return result_to_value(col_order_arg.error());
  auto filter = arg_optional_array(args, 9);
  if (!filter) return result_to_value(filter.error());

  const Array& rf = **row_fields;
  const Array& cf = **col_fields;
  const Array& vals = **values;
  const core::Array* key_fields[] = {&rf, &cf};
  auto input = prepare_grouping(key_fields, vals, headers->has_value(), headers->value_or(0),
                                *filter ? &***filter : nullptr);
  if (!input) return result_to_value(input.error());

  const std::uint64_t kr = rf.cols, kc = cf.cols, m = vals.cols;
  const std::int64_t row_depth = row_depth_arg->value_or(1), col_depth = col_depth_arg->value_or(1);
  auto selector = [](std::int64_t s, std::uint64_t fields) {
    std::uint64_t a = static_cast<std::uint64_t>(s < 0 ? -s : s);
    return a <= fields ? s : 0;
  };

  Groups by_row = gather(rf, input->included_rows);
  Groups by_col = gather(cf, input->included_rows);
  // Rows of each (row key, column key) cell.
  std::unordered_map<std::string, std::vector<std::uint64_t>> cells;
  for (std::size_t i = 0; i < input->included_rows.size(); ++i) {
    std::string key = group_key_text(by_row.keys[i]);
    key += '\x02';
    key += group_key_text(by_col.keys[i]);
    cells[key].push_back(input->included_rows[i]);
  }
  auto row_keys = distinct_sorted_keys(by_row.keys, selector(row_order_arg->value_or(1), kr));
  auto col_keys = distinct_sorted_keys(by_col.keys, selector(col_order_arg->value_or(1), kc));

  // Column entries: an index into col_keys, or -1 for the total.
  std::vector<std::int64_t> entries;
  if (col_depth < 0) entries.push_back(-1);
  for (std::size_t i = 0; i < col_keys.size(); ++i) entries.push_back(static_cast<std::int64_t>(i));
  if (col_depth > 0) entries.push_back(-1);
  std::vector<std::string> col_texts;
  col_texts.reserve(col_keys.size());
  for (const auto& ck : col_keys) col_texts.push_back(group_key_text(ck));

  const bool label_row = input->show_headers || m > 1;
  std::uint64_t out_rows = row_keys.size() + (row_depth != 0 ? 1 : 0) + kc + (label_row ? 1 : 0);
  std::uint64_t out_cols = 0, cells_total = 0;
  if (__builtin_mul_overflow(m, static_cast<std::uint64_t>(entries.size()), &out_cols) ||
      __builtin_add_overflow(out_cols, kr, &out_cols) ||
      __builtin_mul_overflow(out_rows, out_cols, &cells_total) || cells_total > kMaxResultCells)
    return Value::error(CellError::Num);

  std::vector<std::vector<Value>> out;
  out.reserve(out_rows);
  for (std::uint64_t c = 0; c < kc; ++c) {
    std::vector<Value> row(kr, Value());
    for (std::int64_t e : entries) {
      Value label = e < 0 ? (c == 0 ? kTotal : Value()) : col_keys[static_cast<std::size_t>(e)][c];
      for (std::uint64_t j = 0; j < m; ++j) row.push_back(label);
    }
    out.push_back(std::move(row));
  }
  if (label_row) {
    std::vector<Value> row;
    for (std::uint64_t i = 0; i < kr; ++i) row.push_back(input->show_headers ? input->key_labels[i] : Value());
    for (std::size_t e = 0; e < entries.size(); ++e)
      row.insert(row.end(), input->value_labels.begin(), input->value_labels.end());
    out.push_back(std::move(row));
  }

  std::vector<Value> scratch;
  static const std::vector<std::uint64_t> kNoRows;
  auto lookup = [](const auto& map, const std::string& key) -> const std::vector<std::uint64_t>& {
    auto it = map.find(key);
    return it == map.end() ? kNoRows : it->second;
  };
  // One aggregate per value column over the rows of a cell; an empty cell stays blank.
  auto append_cell = [&](std::vector<Value>& row, const std::vector<std::uint64_t>& rows) {
    for (std::uint64_t j = 0; j < m; ++j)
      row.push_back(rows.empty() ? Value() : aggregate_rows(*kind, vals, j, rows, scratch));
  };

  std::vector<std::vector<Value>> data;
  data.reserve(row_keys.size());
  for (auto& rk : row_keys) {
    std::string rtext = group_key_text(rk);
    std::vector<Value> row = std::move(rk);
    for (std::int64_t e : entries) {
      if (e < 0) append_cell(row, lookup(by_row.rows, rtext));
      else append_cell(row, lookup(cells, rtext + '\x02' + col_texts[static_cast<std::size_t>(e)]));
    }
    data.push_back(std::move(row));
  }
  auto total_row = [&] {
    std::vector<Value> row(kr, Value());
    row[0] = kTotal;
    for (std::int64_t e : entries) {
      if (e < 0) append_cell(row, input->included_rows);
      else append_cell(row, lookup(by_col.rows, col_texts[static_cast<std::size_t>(e)]));
    }
    return row;
  };
  if (row_depth < 0) out.push_back(total_row());
  for (auto& row : data) out.push_back(std::move(row));
  if (row_depth > 0) out.push_back(total_row());
  return result_to_value(rows_to_array(std::move(out), Value()));
}

}  // namespace vorlane::functions::dynamic
