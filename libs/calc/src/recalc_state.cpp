// The recalculation state: the evaluator's host during a sweep, formula cells
// evaluated on demand, circular reads, and the arrays that spill.
#include "vorlane/calc/recalc_state.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "vorlane/calc/stack.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;

namespace {

std::uint32_t saturating_end(std::uint32_t start, std::uint64_t count) {
  const std::uint64_t e = std::uint64_t(start) + std::max<std::uint64_t>(count, 1) - 1;
  return e > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : std::uint32_t(e);
}

// The spill rectangle of an anchor; its end may lie past the sheet.
RangeRef spill_rect(std::uint32_t row, std::uint32_t col, const core::Array& a) {
  return {{row, col}, {saturating_end(row, a.rows), saturating_end(col, a.cols)}};
}

bool overlaps(const RangeRef& a, const RangeRef& b) {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
         b.start.col <= a.end.col;
}

bool occupied_in(const model::Sheet& sheet, const RangeRef& rect, std::uint32_t row, std::uint32_t col) {
  bool found = false;
  const RangeRef clipped{rect.start, {std::min(rect.end.row, core::kMaxRow), std::min(rect.end.col, core::kMaxCol)}};
  model::cell_store_for_each_in(sheet.cells, clipped, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
    if ((r != row || c != col) && cell.has_content()) {
      found = true;
      return false;
    }
    return true;
  });
  return found;
}

bool merge_blocks(const model::Sheet& sheet, const RangeRef& rect) {
  return std::any_of(sheet.merges.begin(), sheet.merges.end(), [&](const RangeRef& m) { return overlaps(m, rect); });
}

}  // namespace

double now_serial_from_clock() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  if (ns < 0) return 46302.5;
  const double ms = double(ns / 1'000'000'000) * 1000.0 + double(ns % 1'000'000'000) / 1'000'000.0;
  return ms / 86'400'000.0 + 25'569.0;
}

double next_random(std::uint64_t& state) noexcept {
  std::uint64_t x = state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state = x;
  return double((x * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
}

Value fit_to_array_range(const Value& value, const RangeRef& range) {
  const std::uint64_t rows = range.rows(), cols = range.cols();
  if (rows * cols > kMaxReadCells) return Value::error(CellError::Num);
  if (value.is_array()) {
    const core::Array& a = value.as_array();
    if (rows * cols == 1) return a.data.empty() ? Value() : a.data.front();
    std::vector<Value> data;
    data.reserve(rows * cols);
    for (std::uint64_t i = 0; i < rows; ++i) {
      for (std::uint64_t j = 0; j < cols; ++j) {
        const std::uint64_t si = a.rows == 1 ? 0 : i, sj = a.cols == 1 ? 0 : j;
        data.push_back(si < a.rows && sj < a.cols ? a.at(si, sj) : Value::error(CellError::NA));
      }
    }
    auto out = core::array_new(rows, cols, std::move(data));
    return out ? Value::array(std::move(*out)) : Value::error(CellError::Value);
  }
  if (rows * cols == 1) return value;
  auto out = core::array_new(rows, cols, std::vector<Value>(rows * cols, value));
  return out ? Value::array(std::move(*out)) : Value::error(CellError::Value);
}

core::Rc<core::Array> zero_empty_elements(const core::Rc<core::Array>& array) {
  const auto& d = array->data;
  if (std::none_of(d.begin(), d.end(), [](const Value& v) { return v.is_empty(); })) return array;
  core::Array copy = *array;
  for (Value& v : copy.data)
    if (v.is_empty()) v = Value::number(0);
  return core::make_rc<core::Array>(std::move(copy));
}

RecalcState::RecalcState(const model::Workbook& wb, FormulaMap& formulas, std::uint64_t& random_state,
                         double now_serial, bool iterative_mode)
    : wb_(&wb), formulas_(&formulas), random_state_(&random_state), now_serial_(now_serial),
      iterative_mode_(iterative_mode) {
  formulas.for_each([&](const CellKey& k, const FormulaSlot&) { formula_columns_.insert({k.sheet, k.col}); });
}

bool RecalcState::has_run_formulas_in(std::uint64_t sheet, const RangeRef& g) const {
  if (formula_columns_.empty()) return false;
  if (formula_columns_.size() < std::uint64_t(g.end.col) - g.start.col + 1) {
    bool any = false;
    formula_columns_.for_each([&](const std::pair<std::uint64_t, std::uint32_t>& k) {
      any |= k.first == sheet && k.second >= g.start.col && k.second <= g.end.col;
    });
    return any;
  }
  for (std::uint32_t c = g.start.col;; ++c) {
    if (formula_columns_.contains({sheet, c})) return true;
    if (c == g.end.col) return false;
  }
}

std::uint64_t RecalcState::computed_count() const noexcept {
  std::uint64_t n = 0;
  formulas_->for_each([&](const CellKey&, const FormulaSlot& s) { n += s.state == SlotState::Computed; });
  return n;
}

Value RecalcState::stored_value(const CellKey& key) const {
  if (key.sheet >= wb_->sheets.size()) return Value();
  return model::sheet_value_at(*wb_->sheets[key.sheet], key.row, key.col);
}

Value RecalcState::circular_read(const CellKey& key, SlotState state) {
  ++unsettled_;
  if (!iterative_mode_) {
    cycle_cells.push_back(key);
    return Value::error(CellError::Circ);
  }
  read_provisional_ = true;
  auto it = std::find(eval_stack.rbegin(), eval_stack.rend(), key);
  if (it != eval_stack.rend()) {
    for (auto p = it.base() - 1; p != eval_stack.end(); ++p) cycle_members.insert(*p);
  } else {
    cycle_members.insert(key);
    if (state == SlotState::Waiting) {
      // The cycle runs through readers set aside on the work stack.
      auto w = std::find(work_.begin(), work_.end(), key);
      for (; w != work_.end(); ++w) cycle_members.insert(*w);
      for (const CellKey& k : eval_stack) cycle_members.insert(k);
    }
  }
  Value v;
  if (const Value* prev = previous_values.find(key))
    v = *prev;
  else if (key.sheet < wb_->sheets.size())
    v = stored_value(key);
  else
    v = Value::number(0);
  if (v.is_empty() || (v.is_error() && v.as_error() == CellError::Circ)) v = Value::number(0);
  return v;
}

bool RecalcState::spill_blocked(const CellKey& key, const core::Array& array) const {
  const model::Sheet& sheet = *wb_->sheets[key.sheet];
  const RangeRef rect = spill_rect(key.row, key.col, array);
  if (rect.end.row > core::kMaxRow || rect.end.col > core::kMaxCol) return true;
  if (merge_blocks(sheet, rect)) return true;
  for (const model::Table& t : sheet.tables)
    if (t.range.contains({key.row, key.col})) return true;
  if (occupied_in(sheet, rect, key.row, key.col)) return true;
  if (sheet.spilled_values.empty()) return false;
  std::optional<RangeRef> own;
  if (auto it = sheet.spill_ranges.find({key.row, key.col}); it != sheet.spill_ranges.end()) own = it->second;
  for (auto it = sheet.spilled_values.lower_bound(rect.start);
       it != sheet.spilled_values.end() && it->first.row <= rect.end.row; ++it) {
    const core::CellRef pos = it->first;
    if (pos.col < rect.start.col || pos.col > rect.end.col) continue;
    if (own && own->contains(pos)) continue;
    for (const auto& [anchor, range] : sheet.spill_ranges) {
      if (anchor == core::CellRef{key.row, key.col} || !range.contains(pos)) continue;
      if (!formulas_->contains({key.sheet, anchor.row, anchor.col})) return true;
    }
  }
  return false;
}

Value RecalcState::eval_formula_cell(const CellKey& key) {
  FormulaSlot* slot = formulas_->find(key);
  if (!slot) return stored_value(key);
  switch (slot->state) {
    case SlotState::Computed:
      if (iterative_mode_ && provisional.contains(key)) {
        read_provisional_ = true;
        ++unsettled_;
      }
      return slot->value;
    case SlotState::InProgress:
    case SlotState::Waiting:
      return circular_read(key, slot->state);
    case SlotState::Pending:
      break;
  }
  if (cell_depth_ >= kDeferCellDepth || evaluation_stack_left() < kDeferStackBytes) {
    // Too deep to evaluate here: the reader is abandoned and retried later.
    read_deferred_ = true;
    ++unsettled_;
    deferred_.push_back(key);
    return Value::error(CellError::Calc);
  }

  slot->state = SlotState::InProgress;
  ++cell_depth_;
  const bool outer_provisional = read_provisional_;
  const bool outer_deferred = read_deferred_;
  read_provisional_ = false;
  read_deferred_ = false;
  if (iterative_mode_) eval_stack.push_back(key);

  Value v;
  {
    EvalContext ctx(*this, key.sheet, key.row, key.col, 1);
    EvalResult r = eval_expr(ctx, *slot->expr);
    ctx.depth = 0;
    v = deref_result(ctx, std::move(r));
  }
  if (key.sheet < wb_->sheets.size()) {
    const model::Cell* cell = model::cell_store_get(wb_->sheets[key.sheet]->cells, key.row, key.col);
    if (cell && cell->formula && cell->formula->array) v = fit_to_array_range(v, *cell->formula->array);
  }

  --cell_depth_;
  if (iterative_mode_) eval_stack.pop_back();
  if (read_deferred_) {
    slot->state = SlotState::Pending;
    read_provisional_ = outer_provisional || read_provisional_;
    return Value::error(CellError::Calc);
  }
  slot->state = SlotState::Computed;
  if (iterative_mode_) {
    if (read_provisional_)
      provisional.insert(key);
    else
      provisional.erase(key);
  }
  read_provisional_ = outer_provisional || read_provisional_;
  read_deferred_ = outer_deferred;

  if (v.is_empty()) {
    v = Value::number(0);
  } else if (v.is_array()) {
    core::Rc<core::Array> arr = v.shared_array();
    if (!slot->groupby_root) arr = zero_empty_elements(arr);
    const bool spills = arr->rows > 1 || arr->cols > 1;
    Value first = arr->data.empty() ? Value() : arr->data.front();
    if (spills) {
      spill_anchors[key] = arr;
      memo_.clear();  // reads remembered so far did not see this spill
      if (key.sheet < wb_->sheets.size() && spill_blocked(key, *arr)) {
        spill_anchors.erase(key);
        first = Value::error(CellError::Spill);
      }
    }
    v = std::move(first);
  }
  slot->value = v;
  return v;
}

void RecalcState::evaluate_seed(const CellKey& seed) {
  work_.push_back(seed);
  while (!work_.empty()) {
    const CellKey k = work_.back();
    FormulaSlot* slot = formulas_->find(k);
    if (!slot || slot->state == SlotState::Computed) {
      work_.pop_back();
      continue;
    }
    slot->state = SlotState::Pending;
    deferred_.clear();
    read_deferred_ = false;
    read_provisional_ = false;
    eval_formula_cell(k);
    if (slot->state == SlotState::Computed) {
      work_.pop_back();
      continue;
    }
    slot->state = SlotState::Waiting;
    const std::size_t before = work_.size();
    for (const CellKey& d : deferred_) {
      const FormulaSlot* ds = formulas_->find(d);
      if (ds && ds->state == SlotState::Pending) work_.push_back(d);
    }
    if (work_.size() == before) slot->state = SlotState::Pending;  // nothing to wait for: retry
  }
  read_deferred_ = false;
  read_provisional_ = false;
}

std::size_t RecalcState::ReadKeyHash::operator()(const ReadKey& k) const noexcept {
  FxHasher h;
  h.add(k.sheet);
  h.add(k.range.start.row);
  h.add(k.range.start.col);
  h.add(k.range.end.row);
  h.add(k.range.end.col);
  h.add(std::uint64_t(k.kind));
  return std::size_t(h.state);
}

const Value* RecalcState::recall(const ReadKey& key) {
  if (iterative_mode_) return nullptr;
  return memo_.find(key);
}

void RecalcState::remember(const ReadKey& key, const Value& value, std::uint64_t unsettled_before) {
  if (iterative_mode_ || unsettled_ != unsettled_before) return;
  memo_[key] = value;
}

void RecalcState::reopen(const CellKey& key) {
  if (FormulaSlot* slot = formulas_->find(key)) {
    if (slot->state == SlotState::Computed) previous_values[key] = std::move(slot->value);
    slot->value = Value();
    slot->state = SlotState::Pending;
  }
}

namespace {

// The element an anchor of this run spills at a position, and that anchor.
std::optional<Value> spilled_from(const FlatMap<CellKey, core::Rc<core::Array>>& anchors, std::uint64_t sheet,
                                  std::uint32_t row, std::uint32_t col, CellKey* which) {
  std::optional<Value> out;
  anchors.for_each([&](const CellKey& a, const core::Rc<core::Array>& arr) {
    if (out || a.sheet != sheet || row < a.row || col < a.col) return;
    const std::uint64_t i = row - a.row, j = col - a.col;
    if (i >= std::max<std::uint64_t>(arr->rows, 1) || j >= std::max<std::uint64_t>(arr->cols, 1)) return;
    out = i < arr->rows && j < arr->cols ? arr->at(i, j) : Value();
    if (which) *which = a;
  });
  return out;
}

}  // namespace

Value RecalcState::cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
  const CellKey key{sheet, row, col};
  if (formulas_->contains(key)) return eval_formula_cell(key);
  if (!spill_anchors.empty()) {
    CellKey anchor;
    if (auto v = spilled_from(spill_anchors, sheet, row, col, &anchor)) {
      if (iterative_mode_ && provisional.contains(anchor)) read_provisional_ = true;
      return std::move(*v);
    }
  }
  return stored_value(key);
}

std::optional<RangeRef> RecalcState::spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
  const CellKey key{sheet, row, col};
  if (formulas_->contains(key)) {
    eval_formula_cell(key);
    const core::Rc<core::Array>* arr = spill_anchors.find(key);
    if (!arr || sheet >= wb_->sheets.size()) return std::nullopt;
    const model::Sheet& s = *wb_->sheets[sheet];
    const RangeRef rect = spill_rect(row, col, **arr);
    if (rect.end.row > core::kMaxRow || rect.end.col > core::kMaxCol) return std::nullopt;
    if (occupied_in(s, rect, row, col) || merge_blocks(s, rect)) return std::nullopt;
    return rect;
  }
  if (sheet >= wb_->sheets.size()) return std::nullopt;
  const auto& ranges = wb_->sheets[sheet]->spill_ranges;
  auto it = ranges.find({row, col});
  if (it == ranges.end()) return std::nullopt;
  return it->second;
}

std::optional<RangeRef> RecalcState::used_range(std::uint64_t sheet) {
  auto [slot, inserted] = used_ranges.try_emplace(sheet);
  if (inserted && sheet < wb_->sheets.size()) *slot = model::sheet_used_range(*wb_->sheets[sheet]);
  return *slot;
}

std::vector<Value> RecalcState::range_values(std::uint64_t sheet, const RangeRef& g) {
  const std::uint64_t cols = g.cols();
  std::vector<Value> out(g.rows() * cols);
  if (sheet >= wb_->sheets.size()) return out;
  const model::Sheet& s = *wb_->sheets[sheet];
  struct PendingFormula {
    std::size_t index;
    std::uint32_t row, col;
  };
  std::vector<PendingFormula> formula_cells;
  model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
    const std::size_t i = std::size_t(r - g.start.row) * cols + (c - g.start.col);
    if (cell.formula)
      formula_cells.push_back({i, r, c});
    else
      out[i] = cell.value;
  });
  if (!s.spilled_values.empty()) {
    for (auto it = s.spilled_values.lower_bound(g.start); it != s.spilled_values.end() && it->first.row <= g.end.row;
         ++it) {
      if (!g.contains(it->first)) continue;
      Value& slot = out[std::size_t(it->first.row - g.start.row) * cols + (it->first.col - g.start.col)];
      if (slot.is_empty()) slot = it->second;
    }
  }
  for (const PendingFormula& f : formula_cells) out[f.index] = cell_value(sheet, f.row, f.col);
  if (!spill_anchors.empty()) {
    bool provisional_read = false;
    spill_anchors.for_each([&](const CellKey& a, const core::Rc<core::Array>& arr) {
      if (a.sheet != sheet) return;
      for (std::uint64_t i = 0; i < arr->rows; ++i) {
        const std::uint64_t r = a.row + i;
        if (r < g.start.row || r > g.end.row) continue;
        for (std::uint64_t j = 0; j < arr->cols; ++j) {
          const std::uint64_t c = a.col + j;
          if ((i == 0 && j == 0) || c < g.start.col || c > g.end.col) continue;
          out[std::size_t(r - g.start.row) * cols + std::size_t(c - g.start.col)] = arr->at(i, j);
        }
      }
      if (iterative_mode_ && provisional.contains(a) && overlaps(spill_rect(a.row, a.col, *arr), g))
        provisional_read = true;
    });
    if (provisional_read) read_provisional_ = true;
  }
  return out;
}

template <class F>
bool RecalcState::walk_stored(std::uint64_t sheet, const RangeRef& g, F&& f) {
  if (sheet >= wb_->sheets.size()) return false;
  const model::Sheet& s = *wb_->sheets[sheet];
  if (has_run_formulas_in(sheet, g)) {
    model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
      if (cell.formula) cell_value(sheet, r, c);
    });
  }
  // Spilled elements are no stored cells: such a range is read whole instead.
  bool anchor_on_sheet = false;
  spill_anchors.for_each([&](const CellKey& a, const auto&) { anchor_on_sheet |= a.sheet == sheet; });
  if (anchor_on_sheet) return false;
  for (auto it = s.spilled_values.lower_bound(g.start); it != s.spilled_values.end() && it->first.row <= g.end.row;
       ++it)
    if (g.contains(it->first)) return false;
  model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
    if (!cell.formula) return f(r, c, cell.value);
    return f(r, c, cell_value(sheet, r, c));
  });
  return true;
}

bool RecalcState::visit_range(std::uint64_t sheet, const RangeRef& g, RangeVisitor visitor) {
  return walk_stored(sheet, g, [&](std::uint32_t, std::uint32_t, const Value& v) { return visitor(v); });
}

bool RecalcState::visit_range_cells(std::uint64_t sheet, const RangeRef& g, CellPositionVisitor visitor) {
  return walk_stored(sheet, g, [&](std::uint32_t r, std::uint32_t c, const Value& v) { return visitor(r, c, v); });
}

}  // namespace vorlane::calc
