#include <gtest/gtest.h>

#include <string>
#include <vector>

#if __has_include(<pthread.h>)
#include <pthread.h>
#endif

#include "test_util.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"

using namespace vorlane::formula;
using vorlane::formula::test::dump;
using vorlane::formula::test::parse_dump;

namespace {

struct ShapeCase {
  const char* text;
  const char* tree;     // dump of the parsed tree
  const char* printed;  // canonical text
};

}  // namespace

// Formula text -> tree shape -> canonical text.
TEST(Parser, ShapesAndCanonicalText) {
  const ShapeCase cases[] = {
      // Precedence and associativity.
      {"=1+2*3", "Add(1,Mul(2,3))", "1+2*3"},
      {"=2^3^2", "Pow(Pow(2,3),2)", "2^3^2"},
      {"=-2^2", "Pow(Neg(2),2)", "-2^2"},
      {"=1-2-3", "Sub(Sub(1,2),3)", "1-2-3"},
      {"=A1&B1=C1", "Eq(Concat(Ref(A1),Ref(B1)),Ref(C1))", "A1&B1=C1"},
      {"=1<>2", "Ne(1,2)", "1<>2"},
      {"=1<=2", "Le(1,2)", "1<=2"},
      {"=1>=2", "Ge(1,2)", "1>=2"},
      {"=-A1%", "Neg(Percent(Ref(A1)))", "-A1%"},
      {"=A1%%", "Percent(Percent(Ref(A1)))", "A1%%"},
      {"=+A1", "Plus(Ref(A1))", "+A1"},
      {"=--1", "Neg(Neg(1))", "--1"},
      {"=2^3%", "Pow(2,Percent(3))", "2^3%"},
      {"=(1+2)*3", "Mul(Paren(Add(1,2)),3)", "(1+2)*3"},
      // Spaces: intersection only between two operands.
      {"=A1:B2 C1:D2", "Intersect(Ref(A1:B2),Ref(C1:D2))", "A1:B2 C1:D2"},
      {"=A1 + B1", "Add(Ref(A1),Ref(B1))", "A1+B1"},
      {"= SUM( A1 , B1 ) ", "Call:SUM(Ref(A1),Ref(B1))", "SUM(A1,B1)"},
      {"=SUM(A:A 3:3)", "Call:SUM(Intersect(Ref(A:A),Ref(3:3)))", "SUM(A:A 3:3)"},
      {"=(A1) (B1)", "Intersect(Paren(Ref(A1)),Paren(Ref(B1)))", "(A1) (B1)"},
      // Arguments, unions and calls.
      {"=SUM(A1,B1)", "Call:SUM(Ref(A1),Ref(B1))", "SUM(A1,B1)"},
      {"=SUM((A1,B1))", "Call:SUM(Paren(Union(Ref(A1),Ref(B1))))", "SUM((A1,B1))"},
      {"=IF(A1,,2)", "Call:IF(Ref(A1),_,2)", "IF(A1,,2)"},
      {"=F(,)", "Call:F(_,_)", "F(,)"},
      {"=F()", "Call:F()", "F()"},
      {"=sum(1)", "Call:SUM(1)", "SUM(1)"},
      {"=LAMBDA(x,x+1)(2)", "Invoke(Call:LAMBDA(Name(x),Add(Name(x),1));2)", "LAMBDA(x,x+1)(2)"},
      {"=F(1)(2)(3)", "Invoke(Invoke(Call:F(1);2);3)", "F(1)(2)(3)"},
      {"=(LAMBDA(x,x))(1)", "Invoke(Paren(Call:LAMBDA(Name(x),Name(x)));1)", "(LAMBDA(x,x))(1)"},
      {"=_xlfn.xlookup(1,A:A,B:B)", "Call:XLOOKUP(1,Ref(A:A),Ref(B:B))", "XLOOKUP(1,A:A,B:B)"},
      {"=_xlfn._xlws.sort(A1:A3)", "Call:SORT(Ref(A1:A3))", "SORT(A1:A3)"},
      {"=_xlws.filter(A1:A3,B1:B3)", "Call:FILTER(Ref(A1:A3),Ref(B1:B3))", "FILTER(A1:A3,B1:B3)"},
      {"=_xludf.myfunc(1)", "Call:_xludf.MYFUNC(1)", "_xludf.MYFUNC(1)"},
      {"=true()", "Call:TRUE()", "TRUE()"},
      // Special functions.
      {"=SINGLE(A1:A9)", "Implicit(Ref(A1:A9))", "@A1:A9"},
      {"=SINGLE(1,2)", "Call:SINGLE(1,2)", "SINGLE(1,2)"},
      {"=@A1:A9", "Implicit(Ref(A1:A9))", "@A1:A9"},
      {"=_xlfn.ANCHORARRAY(B2)", "Spill(Ref(B2))", "B2#"},
      {"=ANCHORARRAY(Sheet2!B2)", "Spill(Ref(Sheet2!B2))", "Sheet2!B2#"},
      {"=ANCHORARRAY(B2:C3)", "Call:ANCHORARRAY(Ref(B2:C3))", "ANCHORARRAY(B2:C3)"},
      {"=_xlfn._TRO_ALL(A1:C9)", "TrimAll(Ref(A1:C9))", "A1.:.C9"},
      {"=_TRO_TRAILING(A1)", "TrimTrailing(Ref(A1))", "TRIMRANGE(A1,2,2)"},
      {"=_TRO_LEADING(OFFSET(A1,0,0,9))", "TrimLeading(Call:OFFSET(Ref(A1),0,0,9))",
       "TRIMRANGE(OFFSET(A1,0,0,9),1,1)"},
      // References.
      {"=A1:B2", "Ref(A1:B2)", "A1:B2"},
      {"=B2:A1", "Ref(B2:A1)", "B2:A1"},
      {"=$A$1:B2", "Ref($A$1:B2)", "$A$1:B2"},
      {"=A$1", "Ref(A$1)", "A$1"},
      {"=a1", "Ref(A1)", "A1"},
      {"=Sheet2!A1:B2", "Ref(Sheet2!A1:B2)", "Sheet2!A1:B2"},
      {"=A1:Sheet2!B2", "Range(Ref(A1),Ref(Sheet2!B2))", "A1:Sheet2!B2"},
      {"=Sheet1!A1:Sheet1!B2", "Range(Ref(Sheet1!A1),Ref(Sheet1!B2))", "Sheet1!A1:Sheet1!B2"},
      {"=A1:C", "Range(Ref(A1),Name(C))", "A1:C"},
      {"=A:C", "Ref(A:C)", "A:C"},
      {"=C:A", "Ref(C:A)", "C:A"},
      {"=$A:$C", "Ref($A:$C)", "$A:$C"},
      {"=1:3", "Ref(1:3)", "1:3"},
      {"=1:$3", "Ref(1:$3)", "1:$3"},
      {"=3:1", "Ref(3:1)", "3:1"},
      {"=5:5", "Ref(5:5)", "5:5"},
      {"=XFD1", "Ref(XFD1)", "XFD1"},
      {"=XFE1", "Name(XFE1)", "XFE1"},
      {"=A1048577", "Name(A1048577)", "A1048577"},
      {"=A1048576", "Ref(A1048576)", "A1048576"},
      {"=A1.:B9", "TrimLeading(Ref(A1:B9))", "A1.:B9"},
      {"=A1:.B9", "TrimTrailing(Ref(A1:B9))", "A1:.B9"},
      {"=A1.:.B9", "TrimAll(Ref(A1:B9))", "A1.:.B9"},
      {"=A:.C", "TrimTrailing(Ref(A:C))", "A:.C"},
      {"=1.:3", "TrimLeading(Ref(1:3))", "1.:3"},
      {"=1:.3", "TrimTrailing(Ref(1:3))", "1:.3"},
      {"=A1#", "Spill(Ref(A1))", "A1#"},
      {"=SUM(A1#)", "Call:SUM(Spill(Ref(A1)))", "SUM(A1#)"},
      {"=Sheet1!#REF!", "#REF!", "#REF!"},
      {"='It''s'!A1", "Ref('It''s'!A1)", "'It''s'!A1"},
      {"=Sheet1:Sheet3!A1", "Ref(Sheet1:Sheet3!A1)", "Sheet1:Sheet3!A1"},
      {"='Jan 1:Mar'!B2", "Ref('Jan 1:Mar'!B2)", "'Jan 1:Mar'!B2"},
      {"='Sheet1'!A1", "Ref(Sheet1!A1)", "Sheet1!A1"},
      {"=Sheet1!1:3", "Ref(Sheet1!1:3)", "Sheet1!1:3"},
      // Names.
      {"=Rate", "Name(Rate)", "Rate"},
      {"=Sheet1!Rate", "Name(Sheet1!Rate)", "Sheet1!Rate"},
      {"='My Sheet'!Rate", "Name(My Sheet!Rate)", "'My Sheet'!Rate"},
      {"=_xleta.x", "Name(x)", "x"},
      {"=_XLETA.Total", "Name(Total)", "Total"},
      {"=Tax_Rate*2", "Mul(Name(Tax_Rate),2)", "Tax_Rate*2"},
      // Structured references.
      {"=Sales[Qty]", "Struct(Sales||Qty|-)", "Sales[Qty]"},
      {"=Sales[[Qty]:[Price]]", "Struct(Sales||Qty|Price)", "Sales[[Qty]:[Price]]"},
      {"=Sales[[#Headers],[#Data],[Qty]]", "Struct(Sales|#Headers,#Data|Qty|-)", "Sales[[#Headers],[#Data],[Qty]]"},
      {"=[@Qty]", "Struct(|#This Row|Qty|-)", "[@Qty]"},
      {"=Sales[@]", "Struct(Sales|#This Row|-|-)", "Sales[@]"},
      {"=Sales[#this ROW]", "Struct(Sales|#This Row|-|-)", "Sales[@]"},
      {"=Sales[[#This Row],[Qty]]", "Struct(Sales|#This Row|Qty|-)", "Sales[@Qty]"},
      {"=Sales[[#This Row],Qty]", "Struct(Sales|#This Row|Qty|-)", "Sales[@Qty]"},
      {"=Sales[#Totals]", "Struct(Sales|#Totals|-|-)", "Sales[#Totals]"},
      {"=Sales[]", "Struct(Sales||-|-)", "Sales[]"},
      {"=TRUE[x]", "Struct(TRUE||x|-)", "TRUE[x]"},
      {"=SUM(Sales[Qty])", "Call:SUM(Struct(Sales||Qty|-))", "SUM(Sales[Qty])"},
      {"=Sales[Qty] Sales[Price]", "Intersect(Struct(Sales||Qty|-),Struct(Sales||Price|-))", "Sales[Qty] Sales[Price]"},
      // Literals.
      {"=\"He said \"\"hi\"\"\"", "\"He said \"\"hi\"\"\"", "\"He said \"\"hi\"\"\""},
      {"=.5", "0.5", "0.5"},
      {"=1E3", "1000", "1000"},
      {"=1.50", "1.5", "1.5"},
      {"=1e999", "1E+309", "1E+309"},
      {"=tRuE", "TRUE", "TRUE"},
      {"=#n/a", "#N/A", "#N/A"},
      {"={1,2;3,4}", "{1,2;3,4}", "{1,2;3,4}"},
      {"={1,-2}", "{1,-2}", "{1,-2}"},
      {"={+1,\"a\",TRUE,#N/A}", "{1,\"a\",TRUE,#N/A}", "{1,\"a\",TRUE,#N/A}"},
  };
  for (const auto& c : cases) {
    auto e = parse_formula(c.text);
    ASSERT_TRUE(e) << c.text << ": " << e.error().message << " @ " << e.error().position;
    EXPECT_EQ(dump(*e), c.tree) << c.text;
    EXPECT_EQ(formula_to_string(*e), c.printed) << c.text;
  }
}

TEST(Parser, LocalizedNotation) {
  const std::pair<const char*, const char*> cases[] = {
      {"=SUMA(1;2)", "Call:SUMA(1,2)"},
      {"={VERDADERO\\1}", "{TRUE,1}"},
      {"={falso\\1;2\\3}", "{FALSE,1;2,3}"},
      {"=1,5*2", "Mul(1.5,2)"},
      {"={1,5\\2;3\\4}", "{1.5,2;3,4}"},
      {"=SUMA((A1;B1))", "Call:SUMA(Paren(Union(Ref(A1),Ref(B1))))"},
      {"=VERDADERO", "Name(VERDADERO)"},
  };
  for (const auto& [text, tree] : cases) EXPECT_EQ(parse_dump(text, true), tree) << text;
  // In canonical notation the Spanish words are names, and not allowed in arrays.
  EXPECT_EQ(parse_dump("={VERDADERO,1}"),
            "error: array constants may only contain constants, found Word(\"VERDADERO\") @ 10");
}

// Bad text -> (message, byte position in the text without "=").
TEST(Parser, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      {"=A1,B1", "unexpected `,` @ 2"},
      {"=1 2", "unexpected Number(2.0) @ 2"},
      {"=A1:B2#", "unexpected Op(\"#\") @ 5"},
      {"==1", "unexpected Op(\"=\") @ 1"},
      {"=1+", "unexpected end of formula @ 2"},
      {"=", "unexpected end of formula @ 0"},
      {"=)", "unexpected `)` @ 1"},
      {"=(1", "expected `)`, found end of formula @ 2"},
      {"=(1 2)", "expected `)`, found Number(2.0) @ 3"},
      {"=SUM(1;2)", "expected `,` or `)`, found Semicolon @ 6"},
      {"=SUM(1", "expected `,` or `)`, found end of formula @ 5"},
      {"={1,2;3}", "array rows must have the same length @ 7"},
      {"={1,A1}", "array constants may only contain constants, found Word(\"A1\") @ 5"},
      {"={}", "array constants may only contain constants, found RBrace @ 2"},
      {"={1,2;}", "array constants may only contain constants, found RBrace @ 6"},
      {"={1,-A}", "expected a number in array, found Word(\"A\") @ 5"},
      {"={1 2}", "expected `,`, `;` or `}`, found Number(2.0) @ 4"},
      {"={(1)}", "array constants may only contain constants, found LParen @ 2"},
      {"=Sheet1!", "expected a reference after the sheet name, found end of formula @ 7"},
      {"=Sheet1!(A1)", "expected a reference after the sheet name, found LParen @ 8"},
      {"=Sheet1!#N/A", "expected a reference after the sheet name, found Error(NA) @ 11"},
      {"=Jan:Mar!Rate", "invalid 3-D reference @ 12"},
      {"=1:2000000", "unexpected `1` @ 1"},
      {"=1:0", "unexpected `1` @ 1"},
      {"=#REF!A1", "unexpected Word(\"A1\") @ 5"},
      {"=A1[x]", "unexpected Struct(\"x\") @ 2"},
      {"=Sales[[A],[B],[C]]", "a structured reference names at most two columns @ 5"},
      {"=Sales[[A] x [B]]", "unexpected `x` in structured reference @ 5"},
      {"=[[A],[B],[C]]", "a structured reference names at most two columns @ 13"},
      {"=Sales[[A]]x", "unexpected Word(\"x\") @ 10"},
      // Tokenizer failures pass through unchanged.
      {"=\"abc", "unterminated text @ 0"},
      {"=1+'abc", "unterminated sheet name @ 2"},
      {"='abc'A1", "expected ! after sheet name @ 5"},
      {"=A1 #", "unknown error literal @ 3"},
      {"=#CIRC!", "unknown error literal @ 0"},
      {"=[abc", "unbalanced [ @ 0"},
      {"=1~2", "unexpected character `~` @ 1"},
      {"=1+\xC3\xA9\xE2\x82\xAC", "unexpected character `\xE2\x82\xAC` @ 4"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_dump(text), std::string("error: ") + want) << text;
}

TEST(Parser, LengthLimitCountsCharacters) {
  std::string ok = "=" + std::string(8191, ' ') + "1";
  EXPECT_TRUE(parse_formula(ok));
  EXPECT_EQ(parse_dump(ok + " "), "error: formula is longer than 8192 characters @ 0");
  // Characters, not bytes: 8,192 two-byte characters inside a text are accepted.
  std::string wide = "\"";
  for (int i = 0; i < 8190; ++i) wide += "\xC3\xA9";
  wide += "\"";
  EXPECT_TRUE(parse_formula(wide));
  EXPECT_FALSE(parse_formula("=1&" + wide));
  // Without a leading "=" the same limit applies to the whole text.
  EXPECT_EQ(parse_dump(std::string(8193, '1')), "error: formula is longer than 8192 characters @ 0");
}

TEST(Parser, NestingLimit) {
  auto nested = [](int n) { return "=" + std::string(n, '(') + "1" + std::string(n, ')'); };
  auto e = parse_formula(nested(255));
  ASSERT_TRUE(e);
  EXPECT_EQ(expr_depth(*e), 256u);
  EXPECT_EQ(parse_dump(nested(256)), "error: formula is nested too deeply @ 256");
  // Prefix operators open levels too.
  EXPECT_TRUE(parse_formula("=" + std::string(255, '-') + "1"));
  EXPECT_EQ(parse_dump("=" + std::string(256, '-') + "1"), "error: formula is nested too deeply @ 256");
  // Nested calls: each argument list is one level.
  std::string calls;
  for (int i = 0; i < 255; ++i) calls += "F(";
  EXPECT_TRUE(parse_formula("=" + calls + "1" + std::string(255, ')')));
  EXPECT_EQ(parse_dump("=" + calls + "F(1" + std::string(256, ')')), "error: formula is nested too deeply @ 512");
  // Postfix operators count against the same limit.
  EXPECT_TRUE(parse_formula("=1" + std::string(255, '%')));
  EXPECT_EQ(parse_dump("=1" + std::string(256, '%')), "error: formula is nested too deeply @ 256");
  EXPECT_EQ(parse_dump("=F()" + std::string(256, '(') ), "error: formula is nested too deeply @ 259");
}

TEST(Parser, LongChainsAreNotNesting) {
  // A left-leaning chain of thousands of operands within the length limit.
  std::string chain = "A1";
  while (chain.size() + 3 <= kMaxFormulaChars) chain += "+A1";
  auto e = parse_formula(chain);
  ASSERT_TRUE(e);
  EXPECT_GT(expr_depth(*e), 2000u);
  EXPECT_EQ(formula_to_string(*e), chain);
  Expr copy = *e;
  EXPECT_EQ(copy, *e);
  std::string ops = "1";
  while (ops.size() + 2 <= kMaxFormulaChars) ops += "^1";
  auto p = parse_formula(ops);
  ASSERT_TRUE(p);
  EXPECT_EQ(formula_to_string(*p), ops);
}

TEST(Parser, ArgumentLimit) {
  auto call = [](int n) {
    std::string s = "=SUM(";
    for (int i = 0; i < n; ++i) s += i ? ",1" : "1";
    return s + ")";
  };
  auto e = parse_formula(call(255));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->get<Expr::Call>().args.size(), 255u);
  std::string bad = call(256);
  EXPECT_EQ(parse_dump(bad), "error: too many arguments @ " + std::to_string(bad.size() - 1));
  std::string missing = "=F(" + std::string(255, ',') + ")";
  EXPECT_EQ(parse_dump(missing), "error: too many arguments @ 258");
  EXPECT_TRUE(parse_formula("=F(" + std::string(254, ',') + ")"));
}

TEST(Parser, MakeBinaryJoinsTwoCells) {
  using test::cell;
  Expr joined = make_binary(BinaryOp::Range, Expr::cell({0, 0}, SheetPrefix::one("S")), cell(1, 1));
  EXPECT_EQ(dump(joined), "Ref(S!A1:B2)");
  Expr kept = make_binary(BinaryOp::Range, cell(0, 0), Expr::cell({1, 1}, SheetPrefix::one("S")));
  EXPECT_EQ(dump(kept), "Range(Ref(A1),Ref(S!B2))");
  EXPECT_EQ(dump(make_binary(BinaryOp::Add, cell(0, 0), cell(1, 1))), "Add(Ref(A1),Ref(B2))");
}

TEST(Parser, NormalizeFunctionName) {
  const std::pair<const char*, const char*> cases[] = {
      {"sum", "SUM"},
      {"_xlfn.xlookup", "XLOOKUP"},
      {"_xlws.sort", "SORT"},
      {"_xlfn._xlws.filter", "FILTER"},
      {"_xludf.myFunc", "_xludf.MYFUNC"},
      {"_xlfn.", ""},
      {"Straße", "STRAßE"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_function_name(in), out) << in;
}

// Formula texts as LibreOffice writes them into XLSX files, and how they print here.
TEST(Parser, FormulasWrittenByLibreOffice) {
  const std::pair<const char*, const char*> cases[] = {
      {"'My Sheet'!A1+Data!B2:C3", "'My Sheet'!A1+Data!B2:C3"},
      {"SUM(Data!A1:A10)", "SUM(Data!A1:A10)"},
      {"'It''s'!A1", "'It''s'!A1"},
      {"'2024'!$A$1", "'2024'!$A$1"},
      {"SUM(Data!A:A)", "SUM(Data!A:A)"},
      {"SUM($1:$3)", "SUM($1:$3)"},
      {"Überblick!C3*2", "Überblick!C3*2"},
      {"A1!C3", "'A1'!C3"},
      {"1E+020+0.000001", "1E+20+0.000001"},
      {"IF(A3>5,\"big\",\"small\")", "IF(A3>5,\"big\",\"small\")"},
      {"$A$1+A$2+$B3", "$A$1+A$2+$B3"},
      {"A1:B2 B1:C3", "A1:B2 B1:C3"},
      {"COUNTIF(A1:A5,\">3\")", "COUNTIF(A1:A5,\">3\")"},
      {"-A1^2", "-A1^2"},
      {"A1&\"x\"&B1", "A1&\"x\"&B1"},
  };
  for (const auto& [text, want] : cases) {
    auto e = parse_formula(text);
    ASSERT_TRUE(e) << text << ": " << e.error().message;
    EXPECT_EQ(formula_to_string(*e), want);
  }
}

#if __has_include(<pthread.h>)
namespace {

// Runs f on a thread with the given stack size.
template <class F>
void on_small_stack(std::size_t bytes, F f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto body = [](void* p) -> void* {
    (*static_cast<F*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, &f), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace

// The nesting limit bounds the parser's recursion: the deepest formulas it
// accepts parse, print, copy and tear down within a small thread stack.
TEST(Parser, DeepestFormulasFitASmallStack) {
#if defined(__SANITIZE_ADDRESS__)
  const std::size_t stack = 4u << 20;  // instrumented frames are several times larger
#else
  const std::size_t stack = 256u << 10;
#endif
  std::vector<std::string> deepest;
  std::string calls, mixed, chain = "A1";
  for (int i = 0; i < 255; ++i) calls += "F(";
  deepest.push_back(calls + "1" + std::string(255, ')'));
  deepest.push_back(std::string(255, '(') + "1" + std::string(255, ')'));
  deepest.push_back(std::string(255, '-') + "1");
  deepest.push_back(std::string(255, '@') + "A1");
  deepest.push_back("1" + std::string(255, '%'));
  for (int i = 0; i < 85; ++i) mixed += "F(-(";
  std::string closing;
  for (int i = 0; i < 85; ++i) closing += "))";
  deepest.push_back(mixed + "1" + closing);
  while (chain.size() + 3 <= kMaxFormulaChars) chain += "^A1";
  deepest.push_back(chain);
  on_small_stack(stack, [&] {
    for (const std::string& text : deepest) {
      auto e = parse_formula(text);
      ASSERT_TRUE(e) << text.substr(0, 40) << ": " << e.error().message;
      EXPECT_EQ(formula_to_string(*e), text);
      Expr copy = *e;
      EXPECT_TRUE(copy == *e);
      // One level more fails cleanly.
      if (text != chain) {
        EXPECT_FALSE(parse_formula("(" + text + ")"));
      }
    }
  });
}
#endif
