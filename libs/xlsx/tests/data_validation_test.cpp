// Data-validation rules read from and written to worksheet parts.
#include <gtest/gtest.h>

#include "vorlane/xlsx/data_validations.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::ValidationKind;

namespace {

XmlElement xml(std::string_view text) {
  auto r = parse_xml_tree(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : XmlElement{};
}

std::optional<model::Validation> read(std::string_view element) { return read_data_validation(xml(element)); }

core::RangeRef range(std::string_view a1) { return *core::parse_range_a1(a1); }

std::string written(const std::vector<model::Validation>& list) {
  std::string out;
  write_data_validations(out, list);
  return out;
}

model::Validation rule(ValidationKind kind, std::string f1, std::optional<std::string> f2 = std::nullopt,
                       model::CompareOp op = model::CompareOp::Between) {
  model::Validation v;
  v.ranges = {range("B2:B9")};
  v.kind = kind;
  v.op = op;
  v.f1 = std::move(f1);
  v.f2 = std::move(f2);
  return v;
}

}  // namespace

TEST(DataValidationRead, FormulasByKind) {
  struct Case {
    std::string element;
    ValidationKind kind;
    std::string f1;
    std::optional<std::string> f2 = std::nullopt;
  };
  const Case cases[] = {
      {R"(<dataValidation type="list" sqref="A1"><formula1>"Yes,No"</formula1></dataValidation>)", ValidationKind::List,
       "\"Yes,No\""},
      {R"(<dataValidation type="list" sqref="A1"><formula1> $A$1:$A$5 </formula1></dataValidation>)",
       ValidationKind::List, "=$A$1:$A$5"},
      {R"(<x14:dataValidation xmlns:x14="urn:x14" xmlns:xm="urn:xm" type="list"><x14:formula1><xm:f>Sheet2!$A$1:$A$3</xm:f>)"
       R"(</x14:formula1><xm:sqref>C1:C4</xm:sqref></x14:dataValidation>)",
       ValidationKind::List, "=Sheet2!$A$1:$A$3"},
      {R"(<dataValidation type="whole" operator="between" sqref="A1"><formula1>1</formula1><formula2>10</formula2>)"
       R"(</dataValidation>)",
       ValidationKind::Whole, "1", "10"},
      {R"(<dataValidation type="custom" sqref="A1"><formula1>_xlfn.XOR(A1,B1)</formula1><formula2> </formula2>)"
       R"(</dataValidation>)",
       ValidationKind::Custom, "XOR(A1,B1)"},
      {R"(<dataValidation type="decimal" sqref="A1"><formula1></formula1></dataValidation>)", ValidationKind::Decimal, ""},
      {R"(<dataValidation type="textLength" sqref="A1"/>)", ValidationKind::TextLength, ""},
      {R"(<dataValidation type="date" sqref="A1"><formula1>DATE(2024,1,1)</formula1></dataValidation>)",
       ValidationKind::Date, "DATE(2024,1,1)"},
      {R"(<dataValidation type="time" sqref="A1"><formula1>"x"</formula1></dataValidation>)", ValidationKind::Time,
       "\"x\""},
      {R"(<dataValidation type="none" sqref="A1"/>)", ValidationKind::Any, ""},
      {R"(<dataValidation type="List" sqref="A1"/>)", ValidationKind::Any, ""},
      {R"(<dataValidation sqref="A1"/>)", ValidationKind::Any, ""},
  };
  for (const Case& c : cases) {
    auto v = read(c.element);
    ASSERT_TRUE(v) << c.element;
    EXPECT_EQ(v->kind, c.kind) << c.element;
    EXPECT_EQ(v->f1, c.f1) << c.element;
    EXPECT_EQ(v->f2, c.f2) << c.element;
  }
  EXPECT_EQ(read(cases[2].element)->ranges, std::vector<core::RangeRef>{range("C1:C4")});
}

TEST(DataValidationRead, RangesFlagsAndTexts) {
  EXPECT_FALSE(read(R"(<dataValidation type="whole" sqref="nope"/>)"));
  EXPECT_FALSE(read(R"(<dataValidation type="whole"/>)"));

  auto plain = read(R"(<dataValidation sqref="A1:A3 x C5"/>)");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->ranges, (std::vector<core::RangeRef>{range("A1:A3"), range("C5")}));
  EXPECT_EQ(plain->op, model::CompareOp::Between);
  EXPECT_FALSE(plain->allow_blank || plain->show_input || plain->show_error);
  EXPECT_TRUE(plain->in_cell_dropdown);
  EXPECT_EQ(plain->error_style, model::ValidationErrorStyle::Stop);

  auto full = read(R"(<dataValidation type="whole" operator="greaterThanOrEqual" errorStyle="information")"
                   R"( allowBlank="1" showDropDown="1" showInputMessage="true" showErrorMessage="1")"
                   R"( promptTitle=" Title " prompt="Type a number" errorTitle="Oops" error="Not &quot;a&quot; number")"
                   R"( sqref="A1"><formula1>0</formula1></dataValidation>)");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->op, model::CompareOp::GreaterOrEqual);
  EXPECT_EQ(full->error_style, model::ValidationErrorStyle::Information);
  EXPECT_TRUE(full->allow_blank && full->show_input && full->show_error);
  EXPECT_FALSE(full->in_cell_dropdown);
  EXPECT_EQ(full->input_title, " Title ");
  EXPECT_EQ(full->input_message, "Type a number");
  EXPECT_EQ(full->error_title, "Oops");
  EXPECT_EQ(full->error_message, "Not \"a\" number");
  EXPECT_EQ(read(R"(<dataValidation errorStyle="warning" sqref="A1"/>)")->error_style,
            model::ValidationErrorStyle::Warning);
  EXPECT_EQ(read(R"(<dataValidation errorStyle="Warning" sqref="A1"/>)")->error_style,
            model::ValidationErrorStyle::Stop);

  std::vector<model::Validation> list;
  read_data_validations(xml(R"(<dataValidations count="9"><dataValidation sqref="A1"/><other sqref="A2"/>)"
                            R"(<dataValidation sqref=""/><dataValidation sqref="A3"/></dataValidations>)"),
                        list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].ranges[0], range("A3"));
}

TEST(DataValidationWrite, Elements) {
  struct Case {
    model::Validation v;
    std::string want;
  };
  model::Validation prompt_only = rule(ValidationKind::Any, "");
  prompt_only.show_input = true;
  prompt_only.input_title = "Hint";
  prompt_only.input_message = "Use <units>";
  model::Validation everything = rule(ValidationKind::Decimal, "0", "=A1*2", model::CompareOp::NotBetween);
  everything.ranges.push_back(range("D:D"));
  everything.error_style = model::ValidationErrorStyle::Warning;
  everything.allow_blank = true;
  everything.in_cell_dropdown = false;
  everything.show_error = true;
  everything.error_title = "E";
  everything.error_message = "msg \"q\"";
  everything.input_title = "I";
  everything.input_message = "m";
  model::Validation info = rule(ValidationKind::Whole, "1");
  info.error_style = model::ValidationErrorStyle::Information;
  const Case cases[] = {
      {rule(ValidationKind::List, "=$A$1:$A$5"),
       R"(<dataValidation type="list" sqref="B2:B9"><formula1>$A$1:$A$5</formula1></dataValidation>)"},
      {rule(ValidationKind::List, " \"Yes,No\" "),
       R"(<dataValidation type="list" sqref="B2:B9"><formula1>"Yes,No"</formula1></dataValidation>)"},
      {rule(ValidationKind::Whole, "1", "10"),
       R"(<dataValidation type="whole" sqref="B2:B9"><formula1>1</formula1><formula2>10</formula2></dataValidation>)"},
      {rule(ValidationKind::Whole, "1", std::nullopt, model::CompareOp::Greater),
       R"(<dataValidation type="whole" operator="greaterThan" sqref="B2:B9"><formula1>1</formula1></dataValidation>)"},
      {rule(ValidationKind::List, "=Items", "", model::CompareOp::Greater),
       R"(<dataValidation type="list" sqref="B2:B9"><formula1>Items</formula1></dataValidation>)"},
      {rule(ValidationKind::Custom, "XOR(B2>0,C2>0)", std::nullopt, model::CompareOp::Equal),
       R"(<dataValidation type="custom" sqref="B2:B9"><formula1>_xlfn.XOR(B2&gt;0,C2&gt;0)</formula1></dataValidation>)"},
      {prompt_only, R"(<dataValidation type="none" showInputMessage="1" promptTitle="Hint" prompt="Use &lt;units&gt;")"
                    R"( sqref="B2:B9"></dataValidation>)"},
      {everything,
       R"(<dataValidation type="decimal" errorStyle="warning" operator="notBetween" allowBlank="1" showDropDown="1")"
       R"( showErrorMessage="1" errorTitle="E" error="msg &quot;q&quot;" promptTitle="I" prompt="m" sqref="B2:B9 D:D">)"
       R"(<formula1>0</formula1><formula2>A1*2</formula2></dataValidation>)"},
      {info, R"(<dataValidation type="whole" errorStyle="information" sqref="B2:B9"><formula1>1</formula1>)"
             R"(</dataValidation>)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written({c.v}), R"(<dataValidations count="1">)" + c.want + "</dataValidations>") << c.want;
}

TEST(DataValidationWrite, ListAndRoundTrip) {
  EXPECT_EQ(written({}), "");
  model::Validation no_ranges = rule(ValidationKind::Whole, "1");
  no_ranges.ranges.clear();
  EXPECT_EQ(written({no_ranges}), "");
  EXPECT_EQ(written({no_ranges, rule(ValidationKind::Date, "0"), rule(ValidationKind::Time, "0.5")}),
            R"(<dataValidations count="2"><dataValidation type="date" sqref="B2:B9"><formula1>0</formula1>)"
            R"(</dataValidation><dataValidation type="time" sqref="B2:B9"><formula1>0.5</formula1></dataValidation>)"
            R"(</dataValidations>)");

  // What is written reads back as it was.
  model::Validation list = rule(ValidationKind::List, "=$A$1:$A$5");
  list.show_error = true;
  list.error_message = "Pick one";
  model::Validation literal = rule(ValidationKind::List, "\"a,\"\"b\"\"\"");
  model::Validation length = rule(ValidationKind::TextLength, "3", "10", model::CompareOp::NotBetween);
  length.in_cell_dropdown = false;
  const std::vector<model::Validation> rules = {list, literal, length};
  auto tree = xml(written(rules));
  std::vector<model::Validation> back;
  read_data_validations(tree, back);
  EXPECT_EQ(back, rules);
}
