// MMULT, MDETERM, MINVERSE and MUNIT on dense matrices of doubles.
#include <cmath>
#include <utility>
#include <vector>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/conditional.hpp"

namespace vorlane::functions::math {

using core::CellError;

namespace {

constexpr std::uint64_t kMaxSquare = 2000;
constexpr std::uint64_t kMaxMultiplyAdds = 2'000'000'000;

struct Matrix {
  std::uint64_t rows = 0, cols = 0;
  std::vector<double> a;  // row by row
  double& at(std::uint64_t r, std::uint64_t c) { return a[r * cols + c]; }
  double at(std::uint64_t r, std::uint64_t c) const { return a[r * cols + c]; }
};

// Every element must be a number; the first that is not decides the error.
FnExpected<Matrix> numeric_matrix(const Value& v) {
  Matrix m;
  auto cells = arg_values(v);
  if (v.is_array()) {
    m.rows = v.as_array().rows;
    m.cols = v.as_array().cols;
  } else {
    m.rows = m.cols = 1;
  }
  m.a.reserve(cells.size());
  for (const Value& c : cells) {
    if (c.is_number()) m.a.push_back(c.as_number());
    else if (c.is_error()) return std::unexpected(c.as_error());
    else return std::unexpected(CellError::Value);
  }
  if (m.a.size() != m.rows * m.cols) return std::unexpected(CellError::Value);
  return m;
}

FnExpected<Matrix> square_arg(Args args) {
  if (args.empty()) return std::unexpected(CellError::Value);
  auto m = numeric_matrix(args[0].value);
  if (!m) return m;
  if (m->rows != m->cols) return std::unexpected(CellError::Value);
  if (m->rows > kMaxSquare) return std::unexpected(CellError::Num);
  return m;
}

void swap_rows(Matrix& m, std::uint64_t i, std::uint64_t k) {
  for (std::uint64_t j = 0; j < m.cols; ++j) std::swap(m.at(i, j), m.at(k, j));
}

// The first row from `from` down with the largest magnitude in column c.
std::uint64_t pivot_row(const Matrix& m, std::uint64_t c, std::uint64_t from) {
  std::uint64_t best = from;
  double best_abs = std::fabs(m.at(from, c));
  for (std::uint64_t k = from + 1; k < m.rows; ++k) {
    double v = std::fabs(m.at(k, c));
    if (v > best_abs) {
      best_abs = v;
      best = k;
    }
  }
  return best;
}

}  // namespace

Value fn_mmult(Args args, FunctionContext&) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto a = numeric_matrix(args[0].value);
  if (!a) return result_to_value(a.error());
  auto b = numeric_matrix(args[1].value);
  if (!b) return result_to_value(b.error());
  if (a->cols != b->rows) return Value::error(CellError::Value);
  const std::uint64_t rows = a->rows, cols = b->cols, inner = a->cols;
  std::uint64_t cells = 0, work = 0;
  if (__builtin_mul_overflow(rows, cols, &cells) || cells > kMaxResultCells) return Value::error(CellError::Num);
  if (__builtin_mul_overflow(cells, inner, &work) || work > kMaxMultiplyAdds) return Value::error(CellError::Num);
  std::vector<double> out(cells, 0.0);
  for (std::uint64_t l = 0; l < rows; ++l) {
    double* row = out.data() + l * cols;
    for (std::uint64_t i = 0; i < inner; ++i) {
      double f = a->at(l, i);
      if (f == 0) continue;
      const double* brow = b->a.data() + i * cols;
      for (std::uint64_t j = 0; j < cols; ++j) row[j] += brow[j] * f;
    }
  }
  return numbers_to_array(rows, cols, out);
}

Value fn_mdeterm(Args args, FunctionContext&) {
  auto m = square_arg(args);
  if (!m) return result_to_value(m.error());
  const std::uint64_t n = m->rows;
  double det = 1;
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t p = pivot_row(*m, i, i);
    if (m->at(p, i) == 0) {
      det = 0;
      break;
    }
    if (p != i) {
      swap_rows(*m, i, p);
      det = -det;
    }
    double t = m->at(i, i);
    for (std::uint64_t k = i + 1; k < n; ++k) {
      double v = m->at(k, i) / t;
      if (v == 0) continue;
      for (std::uint64_t j = i; j < n; ++j) m->at(k, j) -= v * m->at(i, j);
    }
    det *= t;
  }
  if (std::fabs(det) > 1e-300) det = round_significant(det, 15);
  return number_result(det);
}

Value fn_minverse(Args args, FunctionContext&) {
  auto m = square_arg(args);
  if (!m) return result_to_value(m.error());
  const std::uint64_t n = m->rows;
  double largest = 0;
  for (double v : m->a)
    if (std::fabs(v) > largest) largest = std::fabs(v);  // NaN never compares larger
  // Singularity is judged against the matrix's own scale.
  const double tol = n == 0 ? 1e-315 : std::max(largest, 1e-300) * 1e-15;
  Matrix inv{n, n, std::vector<double>(n * n, 0.0)};
  for (std::uint64_t i = 0; i < n; ++i) inv.at(i, i) = 1;
  for (std::uint64_t u = 0; u < n; ++u) {
    std::uint64_t p = pivot_row(*m, u, u);
    if (!(std::fabs(m->at(p, u)) > tol)) return Value::error(CellError::Num);
    if (p != u) {
      swap_rows(*m, u, p);
      swap_rows(inv, u, p);
    }
    double pivot = m->at(u, u);
    for (std::uint64_t j = 0; j < n; ++j) {
      m->at(u, j) /= pivot;
      inv.at(u, j) /= pivot;
    }
    for (std::uint64_t k = 0; k < n; ++k) {
      if (k == u) continue;
      double g = m->at(k, u);
      if (g == 0) continue;
      for (std::uint64_t j = 0; j < n; ++j) {
        m->at(k, j) -= g * m->at(u, j);
        inv.at(k, j) -= g * inv.at(u, j);
      }
    }
  }
  for (double& v : inv.a)
    if (std::fabs(v) < 1e-15) v = 0;
  return numbers_to_array(n, n, inv.a);
}

Value fn_munit(Args args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  double t = std::trunc(*x);
  if (!(t >= 1)) return Value::error(CellError::Value);
  if (t >= 3163) return Value::error(CellError::Num);
  auto n = static_cast<std::uint64_t>(t);
  std::vector<Value> cells(n * n, Value::number(0));
  for (std::uint64_t i = 0; i < n; ++i) cells[i * n + i] = Value::number(1);
  return array_result(n, n, std::move(cells));
}

}  // namespace vorlane::functions::math
