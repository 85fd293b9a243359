#include "vorlane/xlsx/array_form.hpp"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/model/sheet_names.hpp"

namespace vorlane::xlsx {

namespace {

using formula::Expr;
using formula::ExprKind;

constexpr int kMaxDepth = 64;
constexpr int kBudget = 4096;
constexpr std::size_t kMaxArgs = 256;

// Which argument positions take a whole array.
enum class Accepts : std::uint8_t {
  None,
  All,
  First,
  Second,
  FirstTwo,
  SecondThird,
  SecondOn,
  ThirdOn,
  AllButSecond,
  FirstAndOdd,
  Even,
};

// How the call's own result may be an array.
enum class Result : std::uint8_t { Default, Always, AnyArg, FirstArg, Index, Offset, Xlookup, Indirect };

struct FunctionInfo {
  Accepts accepts = Accepts::None;
  Result result = Result::Default;
  bool array_args = false;  // every argument is evaluated as an array
};

const std::unordered_map<std::string_view, FunctionInfo>& function_table() {
  static const auto table = [] {
    std::unordered_map<std::string_view, FunctionInfo> t;
    auto accepts = [&t](Accepts a, std::initializer_list<std::string_view> names) {
      for (auto n : names) t[n].accepts = a;
    };
    accepts(Accepts::All,
            {"OR",        "SUM",       "MIN",        "MAX",          "VAR",          "AND",        "XOR",
             "RSQ",       "ROW",       "MINA",       "MAXA",         "MODE",         "VARP",       "KURT",
             "SKEW",      "ROWS",      "COUNT",      "SUMSQ",        "STDEV",        "VAR.S",      "VAR.P",
             "DEVSQ",     "COVAR",     "SLOPE",      "STEYX",        "AREAS",        "ISREF",      "MMULT",
             "COUNTA",    "MEDIAN",    "STDEVP",     "AVEDEV",       "SKEW.P",       "CORREL",     "COLUMN",
             "CONCAT",    "VSTACK",    "HSTACK",     "AVERAGE",      "PRODUCT",      "STDEV.S",    "STDEV.P",
             "GEOMEAN",   "HARMEAN",   "SUMXMY2",    "PEARSON",      "COLUMNS",      "MDETERM",    "AVERAGEA",
             "SUMX2MY2",  "SUMX2PY2",  "MINVERSE",   "MODE.SNGL",    "INTERCEPT",    "TRANSPOSE",  "FREQUENCY",
             "COUNTBLANK", "SUMPRODUCT", "ANCHORARRAY", "COVARIANCE.P", "COVARIANCE.S"});
    accepts(Accepts::First, {"IRR", "MIRR", "SORT", "TAKE", "DROP", "INDEX", "LARGE", "SMALL", "TOROW", "TOCOL",
                             "OFFSET", "UNIQUE", "EXPAND", "COUNTIF", "QUARTILE", "WRAPROWS", "WRAPCOLS",
                             "PERCENTILE", "CHOOSECOLS", "CHOOSEROWS", "QUARTILE.INC", "QUARTILE.EXC",
                             "PERCENTILE.INC", "PERCENTILE.EXC"});
    accepts(Accepts::Second, {"RANK", "RANK.EQ", "RANK.AVG", "MATCH", "XMATCH", "VLOOKUP", "HLOOKUP"});
    accepts(Accepts::FirstTwo, {"XIRR", "FILTER", "SORTBY", "LINEST", "LOGEST", "TREND", "GROWTH",
                                "FORECAST.ETS.STAT", "FORECAST.ETS.SEASONALITY"});
    accepts(Accepts::SecondThird, {"XLOOKUP", "FORECAST.ETS", "FORECAST.ETS.CONFINT"});
    accepts(Accepts::SecondOn, {"NPV", "XNPV", "LOOKUP", "SUBTOTAL", "FORECAST", "FORECAST.LINEAR"});
    accepts(Accepts::ThirdOn, {"TEXTJOIN", "AGGREGATE"});
    accepts(Accepts::AllButSecond, {"SUMIF", "AVERAGEIF"});
    accepts(Accepts::FirstAndOdd, {"SUMIFS", "MINIFS", "MAXIFS", "AVERAGEIFS"});
    accepts(Accepts::Even, {"COUNTIFS"});

    auto result = [&t](Result r, std::initializer_list<std::string_view> names) {
      for (auto n : names) t[n].result = r;
    };
    result(Result::Always, {"MAP",      "SCAN",      "SORT",     "TAKE",       "DROP",       "TOROW",    "TOCOL",
                            "MMULT",    "TREND",     "BYROW",    "BYCOL",      "FILTER",     "SORTBY",   "UNIQUE",
                            "VSTACK",   "HSTACK",    "EXPAND",   "LINEST",     "LOGEST",     "GROWTH",   "GROUPBY",
                            "PIVOTBY",  "SEQUENCE",  "WRAPROWS", "WRAPCOLS",   "MINVERSE",   "RANDARRAY",
                            "TRANSPOSE", "FREQUENCY", "MAKEARRAY", "CHOOSEROWS", "CHOOSECOLS", "ANCHORARRAY"});
    result(Result::AnyArg, {"IF", "IFS", "IFNA", "IFERROR", "SWITCH", "CHOOSE"});
    result(Result::FirstArg, {"ROW", "COLUMN"});
    result(Result::Index, {"INDEX"});
    result(Result::Offset, {"OFFSET"});
    result(Result::Xlookup, {"XLOOKUP"});
    result(Result::Indirect, {"INDIRECT"});

    for (auto n : {"MMULT", "TREND", "LINEST", "LOGEST", "GROWTH", "MDETERM", "MINVERSE", "TRANSPOSE", "FREQUENCY",
                   "SUMPRODUCT"})
      t[n].array_args = true;
    return t;
  }();
  return table;
}

bool accepts_array(Accepts a, std::size_t i) noexcept {
  switch (a) {
    case Accepts::None: return false;
    case Accepts::All: return true;
    case Accepts::First: return i == 0;
    case Accepts::Second: return i == 1;
    case Accepts::FirstTwo: return i <= 1;
    case Accepts::SecondThird: return i == 1 || i == 2;
    case Accepts::SecondOn: return i >= 1;
    case Accepts::ThirdOn: return i >= 2;
    case Accepts::AllButSecond: return i != 1;
    case Accepts::FirstAndOdd: return i == 0 || i % 2 == 1;
    case Accepts::Even: return i % 2 == 0;
  }
  return false;
}

struct Flags {
  bool array = false;
  bool lifting = false;
};

struct Binding {
  std::string_view name;
  Flags flags;
};

struct Context {
  const model::Workbook& wb;
  std::uint32_t row;
  std::uint32_t col;
  int budget = kBudget;
  std::vector<Binding> scope;
  // Trees parsed from defined names and INDIRECT texts, kept while names into them are in scope.
  std::vector<std::unique_ptr<Expr>> owned;
};

bool is_number_literal(const Expr& e, double* out = nullptr) {
  if (const auto* n = e.get_if<Expr::Number>()) {
    if (out) *out = n->value;
    return true;
  }
  return false;
}

const formula::Reference* as_ref(const Expr& e) { return e.get_if<Expr::Ref>(); }

std::uint64_t ref_cols(const formula::Reference& r) { return formula::ref_to_range(r).cols(); }
std::uint64_t ref_rows(const formula::Reference& r) { return formula::ref_to_range(r).rows(); }

Flags classify(Context& ctx, const Expr& e, std::size_t sheet, bool array_ctx, int depth);

// "Sheet!Name" or "'It''s'!Name": the sheet part and the name.
std::pair<std::string, std::string_view> split_sheet_name(std::string_view text) {
  const auto bang = text.find('!');
  std::string_view sheet = text.substr(0, bang);
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') sheet = sheet.substr(1, sheet.size() - 2);
  std::string unquoted;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    unquoted.push_back(sheet[i]);
    if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'') ++i;
  }
  return {std::move(unquoted), text.substr(bang + 1)};
}

Flags classify_name(Context& ctx, std::string_view text, std::size_t sheet, bool array_ctx, int depth) {
  for (auto it = ctx.scope.rbegin(); it != ctx.scope.rend(); ++it)
    if (core::utf8::eq_ignore_ascii_case(it->name, text)) return it->flags;
  std::string_view name = text;
  if (text.find('!') != std::string_view::npos) {
    auto [sheet_name, rest] = split_sheet_name(text);
    if (auto k = model::workbook_sheet_index(ctx.wb.sheets, sheet_name)) sheet = std::size_t(*k);
    name = rest;
  }
  if (const model::DefinedName* dn = model::workbook_find_defined_name(ctx.wb, name, sheet)) {
    std::string_view body = dn->formula;
    while (body.starts_with('=')) body.remove_prefix(1);
    auto parsed = formula::parse_formula(body);
    if (!parsed) return {true, false};
    ctx.owned.push_back(std::make_unique<Expr>(std::move(*parsed)));
    const Expr& tree = *ctx.owned.back();
    return classify(ctx, tree, dn->scope ? std::size_t(*dn->scope) : sheet, array_ctx, depth + 1);
  }
  return {model::workbook_find_table(ctx.wb, name).has_value(), false};
}

Flags classify_struct_ref(Context& ctx, const formula::StructRef& s, std::size_t sheet) {
  const model::Table* table = nullptr;
  if (!s.table.empty()) {
    if (auto at = model::workbook_find_table(ctx.wb, s.table))
      table = &ctx.wb.sheets[at->first]->tables[at->second];
  } else if (sheet < ctx.wb.sheets.size()) {
    table = model::sheet_table_at(*ctx.wb.sheets[sheet], ctx.row, ctx.col);
  }
  bool single_row = false;
  for (auto item : s.items)
    if (item == formula::TableItem::Headers || item == formula::TableItem::Totals ||
        item == formula::TableItem::ThisRow)
      single_row = true;
  bool one_column = false;
  if (s.first_column && !s.last_column)
    one_column = true;
  else if (s.first_column && s.last_column)
    one_column = core::utf8::eq_ignore_ascii_case(*s.first_column, *s.last_column);
  else
    one_column = table && table->range.cols() == 1;
  return {!(single_row && one_column), false};
}

Flags classify_call(Context& ctx, const Expr::Call& call, std::size_t sheet, bool array_ctx, int depth) {
  const std::size_t n = call.args.size();
  if (n >= kMaxArgs) return {true, true};
  const std::string& name = call.name;

  if (name == "LET" && n >= 3) {
    const std::size_t mark = ctx.scope.size();
    bool lifting = false;
    for (std::size_t i = 1; i + 1 < n; i += 2) {
      const auto* bound = call.args[i - 1].get_if<Expr::Name>();
      if (!bound) continue;
      const Flags f = classify(ctx, call.args[i], sheet, array_ctx, depth + 1);
      lifting = lifting || f.lifting;
      ctx.scope.push_back({bound->text, f});
    }
    const Flags body = classify(ctx, call.args[n - 1], sheet, array_ctx, depth + 1);
    ctx.scope.resize(mark);
    return {body.array, lifting || body.lifting};
  }

  const auto& table = function_table();
  const auto found = table.find(name);
  const FunctionInfo info = found == table.end() ? FunctionInfo{} : found->second;

  Flags out;
  bool spread = false;
  bool any_array = false;
  std::array<bool, kMaxArgs> arg_array{};
  for (std::size_t i = 0; i < n; ++i) {
    const bool ctx_i = info.array_args || (name == "INDEX" && i == 0) || array_ctx;
    const Flags f = classify(ctx, call.args[i], sheet, ctx_i, depth + 1);
    arg_array[i] = f.array;
    any_array = any_array || f.array;
    out.lifting = out.lifting || f.lifting;
    if (f.array && !accepts_array(info.accepts, i)) {
      spread = true;
      if (!ctx_i) out.lifting = true;
    }
  }

  switch (info.result) {
    case Result::Always: out.array = true; break;
    case Result::AnyArg: out.array = any_array; break;
    case Result::FirstArg:
      out.array = n > 0 && arg_array[0];
      out.lifting = out.lifting || (out.array && !array_ctx);
      break;
    case Result::Index: {
      double second = 0;
      if (n < 2 || !is_number_literal(call.args[1], &second) || !(second >= 1)) {
        out.array = true;
      } else if (n == 2) {
        const auto* r = as_ref(call.args[0]);
        out.array = !r || ref_cols(*r) > 1;
      } else {
        double third = 0;
        out.array = !is_number_literal(call.args[2], &third) || third < 1;
      }
      break;
    }
    case Result::Offset: {
      double v = 0;
      if (n <= 3)
        out.array = n > 0 && arg_array[0];
      else if (!is_number_literal(call.args[3], &v) || v != 1)
        out.array = true;
      else if (n == 4)
        out.array = arg_array[0];
      else
        out.array = !is_number_literal(call.args[4], &v) || v != 1;
      break;
    }
    case Result::Xlookup: {
      const formula::Reference* lookup = n >= 3 ? as_ref(call.args[1]) : nullptr;
      const formula::Reference* ret = n >= 3 ? as_ref(call.args[2]) : nullptr;
      if (n < 3 || spread || !lookup || !ret)
        out.array = true;
      else if (ref_cols(*lookup) == 1)
        out.array = ref_cols(*ret) > 1;
      else
        out.array = ref_rows(*ret) > 1;
      break;
    }
    case Result::Indirect: {
      const auto* text = n >= 1 ? call.args[0].get_if<Expr::Text>() : nullptr;
      const auto* a1 = n >= 2 ? call.args[1].get_if<Expr::Bool>() : nullptr;
      if (!text || (a1 && !a1->value)) {
        out.array = true;
        break;
      }
      auto parsed = formula::parse_formula(text->text.view());
      if (!parsed) {
        out.array = true;
        break;
      }
      ctx.owned.push_back(std::make_unique<Expr>(std::move(*parsed)));
      out.array = classify(ctx, *ctx.owned.back(), sheet, array_ctx, depth + 1).array;
      break;
    }
    case Result::Default:
      out.array = spread || model::workbook_find_defined_name(ctx.wb, name, sheet) != nullptr;
      break;
  }
  return out;
}

Flags classify(Context& ctx, const Expr& e, std::size_t sheet, bool array_ctx, int depth) {
  if (depth >= kMaxDepth || ctx.budget <= 0) return {true, true};
  --ctx.budget;
  switch (e.kind()) {
    case ExprKind::Number:
    case ExprKind::Text:
    case ExprKind::Bool:
    case ExprKind::Error:
    case ExprKind::Missing: return {};
    case ExprKind::ArrayConst: {
      const auto& rows = e.get<Expr::ArrayConst>().rows;
      return {rows.size() >= 2 || (rows.size() == 1 && rows[0].size() >= 2), false};
    }
    case ExprKind::Ref: {
      const auto& r = e.get<Expr::Ref>();
      switch (formula::target_kind(r.target)) {
        case formula::RefTargetKind::Rows:
        case formula::RefTargetKind::Cols: return {true, false};
        case formula::RefTargetKind::Range: {
          const auto& t = std::get<formula::RangeTarget>(r.target);
          if (t.start.cell() != t.end.cell()) return {true, false};
          return {r.sheet.is_span(), false};
        }
        case formula::RefTargetKind::Cell: return {r.sheet.is_span(), false};
      }
      return {true, false};
    }
    case ExprKind::Name: return classify_name(ctx, e.get<Expr::Name>().text, sheet, array_ctx, depth);
    case ExprKind::StructRef: return classify_struct_ref(ctx, e.struct_ref(), sheet);
    case ExprKind::Unary: {
      const auto& u = e.get<Expr::Unary>();
      const Flags f = u.operand ? classify(ctx, *u.operand, sheet, array_ctx, depth + 1) : Flags{};
      switch (u.op) {
        case formula::UnaryOp::Neg:
        case formula::UnaryOp::Plus:
        case formula::UnaryOp::Percent: return {f.array, f.lifting || (f.array && !array_ctx)};
        case formula::UnaryOp::Implicit: return {false, f.lifting};
        default: return {true, f.lifting};
      }
    }
    case ExprKind::Binary: {
      const auto& b = e.get<Expr::Binary>();
      const Flags l = b.left ? classify(ctx, *b.left, sheet, array_ctx, depth + 1) : Flags{};
      const Flags r = b.right ? classify(ctx, *b.right, sheet, array_ctx, depth + 1) : Flags{};
      if (b.op == formula::BinaryOp::Range || b.op == formula::BinaryOp::Union ||
          b.op == formula::BinaryOp::Intersect)
        return {true, l.lifting || r.lifting};
      const bool a = l.array || r.array;
      return {a, l.lifting || r.lifting || (a && !array_ctx)};
    }
    case ExprKind::Paren: {
      const auto& p = e.get<Expr::Paren>();
      return p.inner ? classify(ctx, *p.inner, sheet, array_ctx, depth + 1) : Flags{};
    }
    case ExprKind::Invoke: return {true, false};
    case ExprKind::Call: return classify_call(ctx, e.get<Expr::Call>(), sheet, array_ctx, depth);
  }
  return {true, true};
}

}  // namespace

bool formula_needs_array_form(const model::Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col,
                              const model::Formula& f) {
  const formula::SharedExpr tree = model::formula_parsed(f);
  if (!tree) return false;
  Context ctx{wb, row, col, kBudget, {}, {}};
  const Flags flags = classify(ctx, *tree, sheet, false, 0);
  if (flags.array || flags.lifting) return true;
  bool implicit = false;
  formula::walk_expr(*tree, [&](const Expr& e) {
    if (const auto* u = e.get_if<Expr::Unary>(); u && u->op == formula::UnaryOp::Implicit) implicit = true;
  });
  return implicit;
}

}  // namespace vorlane::xlsx
